#include "launch/CommandLauncher.h"
#include "launch/MessageTexts.h"
#include "system/ProcessApi.h"

#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

using namespace winapi;

namespace {

using testsupport::eventually;
using testsupport::fileExists;
using testsupport::readFile;

std::string text(int number)
{
    return launch::messageText(number);
}

TEST(CommandLauncher, MessageTextsAreLookedUpByNumber)
{
    for (int number : {23, 33, 34, 35, 36, 37})
        EXPECT_FALSE(text(number).empty()) << number;
    for (int number : {-1, 0, 22, 24, 32, 38, 65535})
        EXPECT_EQ(text(number), "") << number;
}

TEST(CommandLauncher, FailedStartsAreReportedWithTheCommandLine)
{
    testsupport::TempTree tree;
    tree.write("text.sh", "not a program\n");
    tree.chmod("text.sh", 0755);
    tree.write("notexec", "#!/bin/sh\n");

    const std::string missingFolder = tree.path("no/such/folder/program") + " --flag";
    const std::string notExecutable = tree.path("notexec") + " 50%";
    const struct {
        std::string commandLine;
        std::string errorText;
    } cases[] = {
        {"vireldo-no-such-program arg", text(34) + " " + text(23) + " (vireldo-no-such-program arg)"},
        {missingFolder, text(35) + " " + text(23) + " (" + missingFolder + ")"},
        {tree.path("text.sh"), text(33) + " (" + tree.path("text.sh") + ")"},
        {notExecutable, text(36) + " (5) " + text(37) + " (" + notExecutable + ")"},
        {"", text(36) + " (87) " + text(37) + " ()"},
        // The command line is an argument of the pattern, never part of it.
        {"vireldo-missing-%s%d%n%%-program 100%", text(34) + " " + text(23) + " (vireldo-missing-%s%d%n%%-program 100%)"},
    };
    for (const auto &c : cases) {
        std::string errorText = "left from before";
        launch::runCommandLine(c.commandLine, SW_HIDE, true, errorText);
        EXPECT_EQ(errorText, c.errorText);
    }
}

TEST(CommandLauncher, WaitReturnsOnceTheProcessHasEnded)
{
    testsupport::TempTree tree;
    // The last one ends by SIGQUIT, whose exit code reads as STILL_ACTIVE.
    for (const char *ending : {"exit 0", "exit 3", "ulimit -c 0; kill -QUIT $$"}) {
        SCOPED_TRACE(ending);
        const std::string marker = tree.path("ended");
        std::remove(marker.c_str());
        std::string errorText = "left from before";
        launch::runCommandLine("sh -c \"sleep 0.2; echo > " + marker + "; " + ending + "\"", SW_HIDE, true,
                               errorText);
        EXPECT_EQ(errorText, "");
        EXPECT_TRUE(fileExists(marker));
    }
}

TEST(CommandLauncher, UnreadableExitCodeIsReported)
{
    // With SIGCHLD ignored the system reaps children itself and keeps no exit status.
    const auto previous = std::signal(SIGCHLD, SIG_IGN);
    std::string errorText;
    launch::runCommandLine(R"(sh -c "exit 4")", SW_HIDE, true, errorText);
    std::signal(SIGCHLD, previous);
    EXPECT_EQ(errorText, "error (" + std::to_string(0x20000000 + ECHILD) + ") getting Process exit code");
}

TEST(CommandLauncher, StartWithoutWaitReturnsAtOnceAndLeavesNoZombie)
{
    testsupport::TempTree tree;
    const std::string release = tree.path("release");
    const std::string pidFile = tree.path("pid");
    std::string errorText = "left from before";
    // The child waits for the test to let it go (ten seconds at most), so a launcher that waited
    // would return late, with the release not yet written.
    launch::runCommandLine("sh -c \"echo $$ > " + pidFile + ".tmp; mv " + pidFile + ".tmp " + pidFile +
                               "; i=0; while [ ! -e " + release + " ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\"",
                           SW_HIDE, false, errorText);
    EXPECT_EQ(errorText, "");
    ASSERT_TRUE(eventually([&] { return fileExists(pidFile); }));
    const std::string pid = readFile(pidFile).substr(0, readFile(pidFile).find('\n'));
    EXPECT_TRUE(fileExists("/proc/" + pid + "/stat")) << "the child ended before it was let go";
    std::ofstream(release).put('\n');

    // Once ended, the child is reaped: its /proc entry goes instead of staying as a zombie.
    EXPECT_TRUE(eventually([&] { return !fileExists("/proc/" + pid + "/stat"); }))
        << "state: " << readFile("/proc/" + pid + "/stat");
}

} // namespace
