#include "system/ProcessApi.h"

#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

using namespace winapi;

namespace {

using testsupport::readFile;

// Starts a command line the way the launcher does; false (and GetLastError) on failure.
bool start(std::string commandLine, PROCESS_INFORMATION &process, BOOL inheritHandles = FALSE,
           DWORD creationFlags = CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    process = {};
    return CreateProcessA(nullptr, commandLine.empty() ? nullptr : commandLine.data(), nullptr, nullptr,
                          inheritHandles, creationFlags, nullptr, nullptr, &startup, &process);
}

void closeBoth(PROCESS_INFORMATION &process)
{
    EXPECT_TRUE(CloseHandle(process.hThread));
    EXPECT_TRUE(CloseHandle(process.hProcess));
}

TEST(ProcessApi, WaitTellsTheEndAndTheExitCode)
{
    const struct {
        const char *commandLine;
        DWORD exitCode;
    } cases[] = {
        {R"(sh -c "exit 0")", 0},
        {R"(sh -c "exit 7")", 7},
        {R"(sh -c "exit 255")", 255},
        {R"(sh -c "kill -TERM $$")", 0x100 + SIGTERM},
        // Reads like STILL_ACTIVE; only the wait on the process tells that it has ended.
        {R"(sh -c "ulimit -c 0; kill -QUIT $$")", 259},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        PROCESS_INFORMATION process;
        ASSERT_TRUE(start(c.commandLine, process)) << GetLastError();
        EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(process.hThread, 0), WAIT_OBJECT_0);
        DWORD exitCode = 12345;
        EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
        EXPECT_EQ(exitCode, c.exitCode);
        closeBoth(process);
    }
}

TEST(ProcessApi, RunningProcessReadsStillActiveUntilItEnds)
{
    PROCESS_INFORMATION process;
    ASSERT_TRUE(start("sleep 60", process)) << GetLastError();
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20), WAIT_TIMEOUT);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);

    ASSERT_EQ(::kill(static_cast<pid_t>(process.dwProcessId), SIGKILL), 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0x100u + SIGKILL);
    closeBoth(process);
}

TEST(ProcessApi, ChildGetsNullInputItsOwnGroupAndOnlyInheritedDescriptors)
{
    testsupport::TempTree tree;
    // A descriptor of ours without close-on-exec, at a number nothing else uses.
    const int opened = ::open(tree.root().c_str(), O_RDONLY);
    ASSERT_GE(opened, 0);
    ASSERT_EQ(::dup2(opened, 100), 100);
    ::close(opened);

    for (const BOOL inherit : {FALSE, TRUE}) {
        SCOPED_TRACE(inherit);
        const std::string out = tree.path(inherit ? "inherit" : "plain");
        PROCESS_INFORMATION process;
        ASSERT_TRUE(start("sh -c \"ls /proc/self/fd > " + out + ".fds; readlink /proc/self/fd/0 > " + out +
                              ".stdin; cut -d' ' -f5 /proc/self/stat > " + out + ".group\"",
                          process, inherit))
            << GetLastError();
        ASSERT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(readFile(out + ".stdin"), "/dev/null\n");
        EXPECT_EQ(readFile(out + ".group"), std::to_string(process.dwProcessId) + "\n");
        const std::string fds = "\n" + readFile(out + ".fds");
        for (const char *standard : {"\n0\n", "\n1\n", "\n2\n"})
            EXPECT_NE(fds.find(standard), std::string::npos) << fds;
        EXPECT_EQ(fds.find("\n100\n") != std::string::npos, inherit == TRUE) << fds;
        closeBoth(process);
    }
    ::close(100);

    // Without the flag the child stays in our group.
    PROCESS_INFORMATION process;
    const std::string out = tree.path("samegroup");
    ASSERT_TRUE(start("sh -c \"cut -d' ' -f5 /proc/self/stat > " + out + "\"", process, FALSE, NORMAL_PRIORITY_CLASS));
    ASSERT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(readFile(out), std::to_string(::getpgrp()) + "\n");
    closeBoth(process);
}

TEST(ProcessApi, ProgramIsFoundOnPathAndGetsTheWordsUnchanged)
{
    testsupport::TempTree tree;
    const std::string out = tree.path("args");
    // sh is named without a folder, so it comes from PATH; every word after the script reaches it
    // as it stands, for no shell reads the command line itself.
    PROCESS_INFORMATION process;
    ASSERT_TRUE(start("sh -c \"printf '%s\\n' \\\"$@\\\" > " + out + "\" recorder plain \"two words\" a\\\"b "
                      "$HOME ; | > * %PATH% `id` \"\"",
                      process))
        << GetLastError();
    ASSERT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(readFile(out), "plain\ntwo words\na\"b\n$HOME\n;\n|\n>\n*\n%PATH%\n`id`\n\n");
    closeBoth(process);
}

TEST(ProcessApi, HonoursApplicationNameFolderAndEnvironment)
{
    testsupport::TempTree tree;
    tree.mkdir("work");
    char commandLine[] = R"(named-zero -c "pwd > out; echo $0 $VIRELDO_PROBE ${HOME:-no-home} >> out")";
    const char environment[] = "VIRELDO_PROBE=42\0PATH=/usr/bin:/bin\0";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA("/bin/sh", commandLine, nullptr, nullptr, FALSE, 0, const_cast<char *>(environment),
                               tree.path("work").c_str(), &startup, &process))
        << GetLastError();
    ASSERT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(readFile(tree.path("work/out")), tree.path("work") + "\nnamed-zero 42 no-home\n");
    closeBoth(process);
}

TEST(ProcessApi, FailedStartsGiveWindowsErrorNumbers)
{
    testsupport::TempTree tree;
    tree.write("text.sh", "not a program\n");
    tree.chmod("text.sh", 0755);
    tree.write("notexec", "#!/bin/sh\n");
    tree.write("file");
    tree.mkdir("folder");

    const struct {
        std::string commandLine;
        DWORD creationFlags;
        DWORD error;
    } cases[] = {
        {"vireldo-no-such-program --help", 0, ERROR_FILE_NOT_FOUND},
        {tree.path("missing"), 0, ERROR_FILE_NOT_FOUND},
        {tree.path("no/such/folder/program"), 0, ERROR_PATH_NOT_FOUND},
        {tree.path("file/program"), 0, ERROR_PATH_NOT_FOUND},
        {tree.path("text.sh"), 0, ERROR_BAD_FORMAT},
        {tree.path("notexec"), 0, ERROR_ACCESS_DENIED},
        {tree.path("folder"), 0, ERROR_ACCESS_DENIED},
        {"", 0, ERROR_INVALID_PARAMETER},
        {" \t ", 0, ERROR_INVALID_PARAMETER},
        {"sh -c true", 0x00000004 /* CREATE_SUSPENDED: not available here */, ERROR_INVALID_PARAMETER},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        PROCESS_INFORMATION process;
        SetLastError(0);
        EXPECT_FALSE(start(c.commandLine, process, FALSE, c.creationFlags));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(process.hProcess, nullptr);
    }

    char commandLine[] = "sh -c true";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    EXPECT_FALSE(CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                tree.path("missing").c_str(), &startup, &process));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(ProcessApi, BadHandlesFailWithInvalidHandle)
{
    DWORD exitCode = 0;
    for (HANDLE handle : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
        SetLastError(0);
        EXPECT_FALSE(GetExitCodeProcess(handle, &exitCode));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(WaitForSingleObject(handle, INFINITE), WAIT_FAILED);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

} // namespace
