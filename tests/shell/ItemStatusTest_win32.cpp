// What a pane shows about an item on Windows: size, time and kind from the file system.
#include "shell/ItemStatus.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

using shell::FileKind;
using shell::FolderStatus;
using testsupport::widen;
using testsupport::WinTempFolder;

TEST(ItemStatusWin, EntriesOfAFolder)
{
    WinTempFolder temp;
    temp.write("five.txt", "12345");
    temp.mkdir("sub");
    temp.write("caf\xC3\xA9.txt", "x");
    // 2001-09-09 01:46:40 UTC is 1,000,000,000 seconds after 1970.
    const HANDLE file = CreateFileW(widen(temp.path("five.txt")).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::uint64_t ticks = (1000000000ull + 11644473600ull) * 10000000ull + 5000000ull; // and half a second
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);

    const FolderStatus folder(temp.root());
    ASSERT_TRUE(folder.isOpen());
    const shell::ItemStatus five = folder.entry("five.txt");
    EXPECT_TRUE(five.ok);
    EXPECT_EQ(five.kind, FileKind::Regular);
    EXPECT_EQ(five.size, 5);
    EXPECT_EQ(five.modified, 1000000000); // whole seconds, rounded down
    const shell::ItemStatus sub = folder.entry("sub");
    EXPECT_TRUE(sub.ok);
    EXPECT_EQ(sub.kind, FileKind::Folder);
    EXPECT_TRUE(folder.entry("caf\xC3\xA9.txt").ok);

    // Nothing outside the folder is reached through a name.
    for (const char *name : {"", "missing", "sub\\..\\five.txt", "sub/../five.txt", "five.txt:stream"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(folder.entry(name).ok);
    }
    EXPECT_EQ(FolderStatus::path(temp.path("five.txt")).size, 5);
    EXPECT_FALSE(FolderStatus::path(temp.path("missing")).ok);
    EXPECT_FALSE(FolderStatus(temp.path("five.txt")).isOpen());
    EXPECT_FALSE(FolderStatus(temp.path("missing")).isOpen());
    EXPECT_FALSE(FolderStatus(temp.path("missing")).entry("five.txt").ok);
}
