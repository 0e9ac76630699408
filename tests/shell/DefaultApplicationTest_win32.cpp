// Opening an item with its default application through the shell, as a double-click does.
#include "shell/DefaultApplication.h"
#include "shell/Namespace.h"

#include "FileProbes.h"
#include "SystemMessage.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

using testsupport::WinTempFolder;

TEST(DefaultApplicationWin, OpensAnItemWithItsDefaultVerb)
{
    WinTempFolder temp;
    // A batch file's default verb runs it: what it leaves behind shows it was opened.
    temp.write("opened.cmd", "@echo opened> \"%~dp0marker.txt\"\r\n");
    const auto item = shell::Namespace::parsePath(temp.path("opened.cmd"));
    ASSERT_TRUE(item);
    EXPECT_EQ(shell::openWithDefaultApplication(*item), "");
    EXPECT_TRUE(testsupport::eventually([&] { return temp.read("marker.txt").rfind("opened", 0) == 0; }));

    // The same by its UTF-8 path.
    temp.mkdir("caf\xC3\xA9");
    temp.write("caf\xC3\xA9\\again.cmd", "@echo again> \"%~dp0marker.txt\"\r\n");
    EXPECT_EQ(shell::openWithDefaultApplication(temp.path("caf\xC3\xA9\\again.cmd")), "");
    EXPECT_TRUE(testsupport::eventually([&] { return temp.read("caf\xC3\xA9\\marker.txt").rfind("again", 0) == 0; }));
}

TEST(DefaultApplicationWin, WhatCannotBeOpenedSaysWhyInTheSystemsWords)
{
    WinTempFolder temp;
    EXPECT_EQ(shell::openWithDefaultApplication(temp.path("missing.cmd")), systemMessage(ERROR_FILE_NOT_FOUND));
    // No program is registered for the type: the shell says so in its answer, not in the
    // thread's last error (Wine leaves ERROR_BAD_FORMAT there).
    temp.write("data.vireldo-no-such-type");
    EXPECT_EQ(shell::openWithDefaultApplication(temp.path("data.vireldo-no-such-type")),
              systemMessage(ERROR_NO_ASSOCIATION));
    const auto item = shell::Namespace::parsePath(temp.path("data.vireldo-no-such-type"));
    ASSERT_TRUE(item);
    EXPECT_EQ(shell::openWithDefaultApplication(*item), systemMessage(ERROR_NO_ASSOCIATION));
}
