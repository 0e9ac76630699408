// Which texts a system hands out as paths name a place in its file system; both systems' rules
// run on both.
#include "shell/FileSystemPath.h"

#include <gtest/gtest.h>

#include <string>

using shell::isPosixFileSystemPath;
using shell::isWindowsFileSystemPath;

TEST(FileSystemPath, WindowsTakesDriveAndUncPathsOnly)
{
    const struct {
        const char *path;
        bool fileSystem;
    } cases[] = {
        {"C:\\", true},
        {"c:\\Windows", true},
        {"Z:/data", true},
        {"C:\\Users\\me\\", true},
        {"\\\\server\\share", true},
        {"\\\\server\\share\\dir", true},
        {"//server/share", true},
        {"\\\\?\\C:\\long", true},
        {"\\\\?\\UNC\\server\\share", true},
        // What Wine answers for the Internet, the network and the printers.
        {"::{871C5380-42A0-1069-A2EA-08002B30309D}", false},
        {"::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}", false},
        {"::{2227A280-3AEA-1069-A2DE-08002B30309D}", false},
        {"shell:Desktop", false},
        {"", false},
        {"C:", false},      // the drive's current folder
        {"C:Windows", false},
        {"\\Windows", false}, // the current drive's
        {"1:\\x", false},
        {"Windows\\System32", false},
        {"\\\\", false},
        {"\\\\server", false},
        {"\\\\server\\", false},
        {"\\\\server\\\\share", false},
        {"\\\\.\\COM1", false},
        {"\\\\?\\", false},
        {"\\\\?\\UNC\\server", false},
        {"/usr", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isWindowsFileSystemPath(std::string(c.path)), c.fileSystem);
        const std::string narrow(c.path);
        EXPECT_EQ(isWindowsFileSystemPath(std::wstring(narrow.begin(), narrow.end())), c.fileSystem);
    }
}

TEST(FileSystemPath, LinuxTakesAbsolutePathsOnly)
{
    const struct {
        const char *path;
        bool fileSystem;
    } cases[] = {
        {"/", true},
        {"/home/me/", true},
        {"//srv", true},
        {"", false},
        {"home/me", false},
        {"./x", false},
        {"::{871C5380-42A0-1069-A2EA-08002B30309D}", false},
        {"C:\\", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isPosixFileSystemPath(c.path), c.fileSystem);
    }
}
