#include "shell/FileNames.h"
#include "shell/PercentEncoding.h"

#include <gtest/gtest.h>

using namespace shell;

TEST(FileOperationsNames, RefusesNamesNoFolderCanHold)
{
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"report.txt", true},
        {".hidden", true},
        {"...", true},
        {" leading blank", true},
        {"caf\xE9", true}, // not UTF-8: names are bytes
        {"", false},
        {".", false},
        {"..", false},
        {"/", false},
        {"a/b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkNewName(c.name).empty(), c.accepted);
    }
}

TEST(FileOperationsNames, WindowsRefusesMoreCharacters)
{
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"report.txt", true},
        {"caf\xC3\xA9 (copy).txt", true},
        {"a;b,c=d[e]", true},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"c:", false},
        {"what?", false},
        {"star*", false},
        {"say \"hi\"", false},
        {"<tag>", false},
        {"a|b", false},
        {"tab\there", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkNewWindowsName(c.name).empty(), c.accepted);
    }
}

TEST(FileOperationsNames, FreeNameVariants)
{
    EXPECT_EQ(numberedName("New Folder", 1), "New Folder");
    EXPECT_EQ(numberedName("New Folder", 2), "New Folder 2");
    EXPECT_EQ(numberedName("New Folder", 10), "New Folder 10");

    const struct {
        const char *name;
        bool isFolder;
        int n;
        const char *expected;
    } cases[] = {
        {"report.txt", false, 0, "report.txt"},
        {"report.txt", false, 1, "report (copy).txt"},
        {"report.txt", false, 2, "report (copy 2).txt"},
        {"archive.tar.gz", false, 1, "archive.tar (copy).gz"},
        {".bashrc", false, 1, ".bashrc (copy)"},
        {"README", false, 3, "README (copy 3)"},
        {"photos.2024", true, 1, "photos.2024 (copy)"}, // a folder has no extension
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyName(c.name, c.isFolder, c.n), c.expected);
    }
}

TEST(FileOperationsNames, PathParts)
{
    EXPECT_EQ(baseName("/a/b"), "b");
    EXPECT_EQ(baseName("/a/b/"), "b");
    EXPECT_EQ(baseName("/"), "");
    EXPECT_EQ(folderName("/a/b"), "/a");
    EXPECT_EQ(folderName("/a"), "/");
}

TEST(FileOperationsUrls, RawBytesSurviveEscapingAndFileUrls)
{
    const std::string odd = "/tmp/caf\xE9 100%/\xFF#?.txt";
    const std::string url = fileUrlFromPath(odd);
    EXPECT_EQ(url, "file:///tmp/caf%E9%20100%25/%FF%23%3F.txt");
    EXPECT_EQ(pathFromFileUrl(url), odd);
    EXPECT_EQ(percentDecode(percentEncodePath(odd)), odd);
    EXPECT_EQ(pathFromFileUrl("file://localhost/tmp/a%20b"), "/tmp/a b");

    for (const char *refused : {"http://host/x", "file://otherhost/x", "file:relative", "file:///bad%2", "file:///bad%zz",
                                "file:///nul%00byte"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(pathFromFileUrl(refused));
    }
}
