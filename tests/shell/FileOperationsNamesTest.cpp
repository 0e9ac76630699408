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

TEST(FileOperationsNames, WindowsRefusesMoreCharactersAndTheDeviceNames)
{
    using Problem = WindowsNameProblem;
    const struct {
        std::string name;
        Problem problem;
    } cases[] = {
        {"report.txt", Problem::None},
        {"caf\xC3\xA9 (copy).txt", Problem::None},
        {"a;b,c=d[e]", Problem::None},
        {"..", Problem::InvalidName},
        {"a/b", Problem::InvalidName},
        {"a\\b", Problem::InvalidName},
        {"c:", Problem::InvalidName},
        {"what?", Problem::InvalidName},
        {"star*", Problem::InvalidName},
        {"say \"hi\"", Problem::InvalidName},
        {"<tag>", Problem::InvalidName},
        {"a|b", Problem::InvalidName},
        {"tab\there", Problem::InvalidName},
        {std::string("a\0b", 3), Problem::InvalidName},
        // The devices every folder holds, however they are spelt.
        {"con", Problem::ReservedDevice},
        {"CON", Problem::ReservedDevice},
        {"Prn", Problem::ReservedDevice},
        {"aux", Problem::ReservedDevice},
        {"nul.txt", Problem::ReservedDevice},
        {"NUL.tar.gz", Problem::ReservedDevice},
        {"con .txt", Problem::ReservedDevice},
        {"com1", Problem::ReservedDevice},
        {"LPT9.log", Problem::ReservedDevice},
        // Names that only look like them.
        {"console", Problem::None},
        {"con2", Problem::None},
        {"com0", Problem::None},
        {"com10", Problem::None},
        {"lpt", Problem::None},
        {"my con", Problem::None},
        {" con", Problem::None},
        {"a.con", Problem::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsNameProblem(c.name), c.problem);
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

TEST(FileOperationsNames, FreeNameVariantsFitTheNameLimit)
{
    const std::string euro = "\xE2\x82\xAC"; // three bytes, one character
    const struct {
        std::string name;
        bool isFolder;
        int n;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"abcdefgh.txt", false, 1, 20, "abcdefgh (copy).txt"},  // fits as it is
        {"abcdefghij.txt", false, 1, 20, "abcdefghi (copy).txt"}, // the part before the extension yields
        {"abcdefghij", true, 2, 16, "abcdefg (copy 2)"},
        {"ab" + euro + euro + ".txt", false, 1, 16, "ab" + euro + " (copy).txt"}, // whole characters only
        {"a.verylongextension", false, 1, 16, "a.verylon (copy)"}, // no room for the extension: it is cut too
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyName(c.name, c.isFolder, c.n, c.max), c.expected);
    }
}

TEST(FileOperationsNames, WhetherAPathLiesInAFolderGoesByWholeComponents)
{
    const struct {
        const char *path;
        const char *folder;
        bool below;
    } cases[] = {
        {"/a/b", "/a/b", true},   {"/a/b/c", "/a/b", true}, {"/a/bc", "/a/b", false}, {"/a", "/a/b", false},
        {"/a/b/c", "/a/b/", true}, {"/anything", "/", true}, {"/", "/", true},         {"", "/", false},
        {"/a", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(isSameOrBelow(c.path, c.folder), c.below);
    }
    for (const char *dotted : {"/srv/..", "/.", "a/./b", "..", "."})
        EXPECT_TRUE(hasDotComponent(dotted)) << dotted;
    for (const char *plain : {"/srv/a..b", "/.hidden", "/a/b/", "/"})
        EXPECT_FALSE(hasDotComponent(plain)) << plain;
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
