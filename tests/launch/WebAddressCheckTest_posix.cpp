// The build refuses a web address that could turn the web link's command line into another command.
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

// POSIX leaves this declaration to the program; it hands cmake the test's own environment.
extern char **environ;

namespace {

// Runs cmake's script mode on the check, as the configure step does; true when it accepts.
bool cmakeAccepts(const testsupport::TempTree &tree, const std::string &address)
{
    // The address travels as part of one argument with no shell between, so quotes, blanks and
    // line breaks reach cmake unchanged. The definition must precede -P for the script to see it.
    std::vector<std::string> arguments = {"cmake", "-DADDRESS=" + address, "-P", tree.path("check.cmake")};
    std::vector<char *> argv;
    // These pointers lead into the strings of arguments, which must stay untouched until the
    // spawn; the closing null ends the list.
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid, "cmake", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        ADD_FAILURE() << "cmake could not be started: " << error;
        return false;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A cmake ended by a signal counts as a refusal, just like a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WebAddressCheck, AcceptsPlainUrlsOnly)
{
    testsupport::TempTree tree;
    // The quotes around ${ADDRESS} keep an empty address, or one with a semicolon, as a single
    // argument of the check.
    tree.write("check.cmake", "include(\"" VIRELDO_SOURCE_DIR "/cmake/WebAddress.cmake\")\n"
                              "vireldo_check_web_address(\"${ADDRESS}\")\n");

    for (const char *address : {"https://vireldo.example.org/", "http://example.com",
                                "https://user@www.example.com:8080/a-b_c~d/page.html?x=1,y=2#top"})
        EXPECT_TRUE(cmakeAccepts(tree, address)) << address;

    // Covers missing or wrong schemes, missing hosts, blanks and control characters, shell signs
    // of both systems, and bytes beyond ASCII.
    for (const char *address : {
             "", "vireldo.example.org", "ftp://example.org/", "https://", "https:///path", "file:///etc/passwd",
             "https://example.org/ calc", "https://example.org/\tcalc", "https://example.org/\ncalc",
             "https://example.org/\"calc", "https://example.org/&calc", "https://example.org/|calc",
             "https://example.org/<in", "https://example.org/>out", "https://example.org/^x",
             "https://example.org/%PATH%", "https://example.org/!x!", "https://example.org/(x)",
             "https://example.org/`id`", "https://example.org/$(id)", "https://example.org/;id",
             "https://example.org/\\x", "https://example.org/\x7f", "https://example.org/caf\xc3\xa9"})
        EXPECT_FALSE(cmakeAccepts(tree, address)) << address;
}

} // namespace
