// The launcher on Windows, against the system's own CreateProcessA (under Wine too) and a small
// program built for these tests (helpers/LaunchHelper_win32.cpp).
#include "launch/CommandLauncher.h"
#include "launch/MessageTexts.h"

#include "FileProbes.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using testsupport::eventually;
using testsupport::WinTempFolder;

std::string text(int number)
{
    return launch::messageText(number);
}

// The helper's path as a Windows program sees it: a cross build names it by its Unix path,
// which Wine shows on drive Z:.
std::string helperProgram()
{
    std::string path = VIRELDO_LAUNCH_HELPER;
    if (!path.empty() && path.front() == '/')
        path = "Z:" + path;
    for (char &c : path) {
        if (c == '/')
            c = '\\';
    }
    return "\"" + path + "\"";
}

} // namespace

TEST(CommandLauncherWin, FailedStartsAreReportedWithTheCommandLine)
{
    WinTempFolder temp;
    temp.write("notaprogram.exe", "not a program\r\n");
    const std::string missingProgram = "vireldo-no-such-program arg";
    const std::string missingFolder = temp.path("no\\such\\folder\\program.exe") + " --flag";
    const std::string notAProgram = temp.path("notaprogram.exe") + " 50%";
    const std::string percents = "vireldo-missing-%s%d%n%%-program 100%";

    // Windows says a folder on the way is missing (3); Wine says the file is (2).
    const std::string missingFolderText = testsupport::runningUnderWine()
        ? text(34) + " " + text(23) + " (" + missingFolder + ")"
        : text(35) + " " + text(23) + " (" + missingFolder + ")";
    const struct {
        const char *what;
        std::string commandLine;
        std::string errorText;
    } cases[] = {
        {"missing program", missingProgram, text(34) + " " + text(23) + " (" + missingProgram + ")"},
        {"missing folder", missingFolder, missingFolderText},
        // A file that is no program: Windows and Wine both answer ERROR_BAD_EXE_FORMAT (193),
        // which the table has no text of its own for; only Linux answers ERROR_BAD_FORMAT (11).
        {"no program", notAProgram, text(36) + " (193) " + text(37) + " (" + notAProgram + ")"},
        // No command line at all: refused as Windows refuses it, without the call Wine dies of.
        {"empty", "", text(36) + " (87) " + text(37) + " ()"},
        // The command line is an argument of the pattern, never part of it.
        {"percent signs", percents, text(34) + " " + text(23) + " (" + percents + ")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string errorText = "left from before";
        launch::runCommandLine(c.commandLine, SW_HIDE, true, errorText);
        EXPECT_EQ(errorText, c.errorText);
    }
}

TEST(CommandLauncherWin, WaitReturnsOnceTheProcessHasEnded)
{
    WinTempFolder temp;
    // 259 is STILL_ACTIVE: a launcher that polled the exit code would never return.
    for (const char *exitCode : {"0", "3", "259"}) {
        SCOPED_TRACE(exitCode);
        const std::string marker = temp.path(std::string("ended-") + exitCode);
        std::string errorText = "left from before";
        launch::runCommandLine(helperProgram() + " \"" + marker + "\" - " + exitCode, SW_HIDE, true, errorText);
        EXPECT_EQ(errorText, "");
        EXPECT_TRUE(temp.exists(std::string("ended-") + exitCode));
    }
    std::string errorText = "left from before";
    launch::runCommandLine("cmd /C exit 3", SW_HIDE, true, errorText);
    EXPECT_EQ(errorText, "");
}

TEST(CommandLauncherWin, TheChildGetsTheCommandLineAsItStands)
{
    WinTempFolder temp;
    const std::string commandLine = helperProgram() + " \"" + temp.path("line") + "\" - 0 100% %PATH% %% \"a  b\"";
    std::string errorText = "left from before";
    launch::runCommandLine(commandLine, SW_HIDE, true, errorText);
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(temp.read("line"), commandLine);
}

TEST(CommandLauncherWin, StartWithoutWaitReturnsAtOnce)
{
    WinTempFolder temp;
    // The child waits for the test to let it go, so a launcher that waited would not return
    // before the release exists, and the marker could not be missing below.
    std::string errorText = "left from before";
    launch::runCommandLine(helperProgram() + " \"" + temp.path("done") + "\" \"" + temp.path("release") + "\" 0",
                           SW_HIDE, false, errorText);
    EXPECT_EQ(errorText, "");
    EXPECT_FALSE(temp.exists("done"));
    temp.write("release");
    EXPECT_TRUE(eventually([&] { return temp.exists("done"); }));
}
