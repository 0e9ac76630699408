#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/PathOperations.h"

#include "FileProbes.h"
#include "OtherDeviceFolder_posix.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using shell::FileOperations;
using shell::ItemIdList;
using shell::ItemKind;
using shell::Namespace;
using shell::OperationResult;
using testsupport::fileExists;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

const std::string kOddName = "caf\xE9-\xFF.txt"; // Latin-1 bytes: not UTF-8

ItemIdList item(const std::string &path)
{
    auto id = Namespace::parsePath(path);
    EXPECT_TRUE(id) << path;
    return id ? *id : ItemIdList();
}

// Writes a file, making its folders first.
void put(const TempTree &tree, const std::string &relative, const std::string &content = {})
{
    const std::size_t slash = relative.rfind('/');
    if (slash != std::string::npos)
        tree.mkdir(relative.substr(0, slash));
    tree.write(relative, content);
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

using testsupport::OtherDeviceFolder;

} // namespace

TEST(FileOperationsRename, RenamesInPlaceAndNamesTheNewItem)
{
    TempTree tree;
    tree.write("old.txt", "content");
    const OperationResult result = FileOperations::rename(item(tree.path("old.txt")), "new.txt");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(exists(tree.path("old.txt")));
    EXPECT_EQ(readFile(tree.path("new.txt")), "content");
    EXPECT_EQ(result.newItem, item(tree.path("new.txt")));

    // The same name again is no change and no error.
    EXPECT_TRUE(FileOperations::rename(result.newItem, "new.txt").ok);
    EXPECT_EQ(readFile(tree.path("new.txt")), "content");
}

TEST(FileOperationsRename, NeverReplacesAnExistingItem)
{
    TempTree tree;
    tree.write("a.txt", "A");
    tree.write("b.txt", "B");
    tree.mkdir("dir");
    tree.mkdir("emptyDir"); // rename(2) would silently replace an empty folder with a folder

    const struct {
        const char *from;
        const char *to;
    } cases[] = {{"a.txt", "b.txt"}, {"a.txt", "dir"}, {"dir", "emptyDir"}, {"dir", "a.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const OperationResult result = FileOperations::rename(item(tree.path(c.from)), c.to);
        EXPECT_FALSE(result.ok);
        // The system's words for a taken name, after which item and which name.
        EXPECT_EQ(result.error, "Cannot rename \"" + std::string(c.from) + "\" to \"" + c.to + "\": " + std::strerror(EEXIST));
    }
    EXPECT_EQ(readFile(tree.path("a.txt")), "A");
    EXPECT_EQ(readFile(tree.path("b.txt")), "B");
    EXPECT_TRUE(exists(tree.path("dir")));
    EXPECT_TRUE(exists(tree.path("emptyDir")));
}

TEST(FileOperationsRename, RefusesBadNamesAndItemsThatAreNotPlainFiles)
{
    TempTree tree;
    tree.write("a.txt", "A");
    for (const std::string &name : std::vector<std::string>{"", ".", "..", "/", "x/y", std::string("x\0y", 3)}) {
        SCOPED_TRACE(name);
        const OperationResult result = FileOperations::rename(item(tree.path("a.txt")), name);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(readFile(tree.path("a.txt")), "A");

    const ItemIdList computer = ItemIdList().child(ItemKind::Computer, {});
    const ItemIdList home = ItemIdList().child(ItemKind::Home, {});
    for (const ItemIdList &fixed : {ItemIdList(), computer, home, item("/")}) {
        EXPECT_FALSE(FileOperations::rename(fixed, "other").ok);
        EXPECT_FALSE(FileOperations::moveToTrash(fixed).ok);
    }
}

TEST(FileOperationsRename, WorksOnTheRawBytesOfNames)
{
    TempTree tree;
    tree.write(kOddName, "odd");
    const OperationResult plain = FileOperations::rename(item(tree.path(kOddName)), "plain.txt");
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(readFile(tree.path("plain.txt")), "odd");

    const OperationResult back = FileOperations::rename(plain.newItem, kOddName);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(readFile(tree.path(kOddName)), "odd");
    EXPECT_EQ(Namespace::fileSystemPath(back.newItem), tree.path(kOddName));
}

TEST(FileOperationsCreateFolder, TakesTheNextFreeName)
{
    TempTree tree;
    tree.write("New Folder 2"); // a file takes a name as well
    const ItemIdList parent = item(tree.root());
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i) {
        const OperationResult result = FileOperations::createFolder(parent);
        ASSERT_TRUE(result.ok) << result.error;
        made.push_back(*Namespace::fileSystemPath(result.newItem));
    }
    EXPECT_EQ(made, (std::vector<std::string>{tree.path("New Folder"), tree.path("New Folder 3"),
                                               tree.path("New Folder 4")}));
    for (const std::string &path : made)
        EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_regular_file(tree.path("New Folder 2")));

    EXPECT_FALSE(FileOperations::createFolder(ItemIdList().child(ItemKind::Network, {})).ok);
    EXPECT_FALSE(FileOperations::createFolder(item(tree.path("New Folder 2"))).ok); // not a folder
}

TEST(FileOperationsPaste, CopiesUnderFreeNamesWithoutOverwriting)
{
    TempTree tree;
    put(tree, "src/a.txt", "new");
    put(tree, "dst/a.txt", "old");
    const ItemIdList target = item(tree.path("dst"));
    for (int i = 0; i < 2; ++i) {
        const OperationResult result = FileOperations::paste({tree.path("src/a.txt")}, target, FileOperations::PasteMode::Copy);
        ASSERT_TRUE(result.ok) << result.error;
    }
    EXPECT_EQ(readFile(tree.path("dst/a.txt")), "old");
    EXPECT_EQ(readFile(tree.path("dst/a (copy).txt")), "new");
    EXPECT_EQ(readFile(tree.path("dst/a (copy 2).txt")), "new");
    EXPECT_EQ(readFile(tree.path("src/a.txt")), "new");

    // A copy into the item's own folder is a copy beside it.
    const OperationResult beside =
        FileOperations::paste({tree.path("src/a.txt")}, item(tree.path("src")), FileOperations::PasteMode::Copy);
    ASSERT_TRUE(beside.ok) << beside.error;
    EXPECT_EQ(Namespace::fileSystemPath(beside.newItem), tree.path("src/a (copy).txt"));
}

TEST(FileOperationsPaste, CopiesFoldersWithLinksModesAndOddNames)
{
    TempTree tree;
    put(tree, "src/folder/sub/deep.txt", "deep");
    put(tree, "src/folder/" + kOddName, "odd");
    put(tree, "src/folder/run.sh", "#!/bin/sh\n");
    tree.chmod("src/folder/run.sh", 0750);
    tree.symlink("sub/deep.txt", "src/folder/link");
    tree.symlink("/nonexistent", "src/folder/dangling");
    tree.mkdir("dst");

    const OperationResult result =
        FileOperations::paste({tree.path("src/folder")}, item(tree.path("dst")), FileOperations::PasteMode::Copy);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readFile(tree.path("dst/folder/sub/deep.txt")), "deep");
    EXPECT_EQ(readFile(tree.path("dst/folder/" + kOddName)), "odd");
    EXPECT_EQ(std::filesystem::read_symlink(tree.path("dst/folder/link")), "sub/deep.txt");
    EXPECT_EQ(std::filesystem::read_symlink(tree.path("dst/folder/dangling")), "/nonexistent");
    struct stat st;
    ASSERT_EQ(::stat(tree.path("dst/folder/run.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST(FileOperationsPaste, RefusesAFolderIntoItselfAndReportsEveryFailure)
{
    TempTree tree;
    put(tree, "folder/sub/x.txt", "x");
    tree.write("other.txt", "o");
    ASSERT_EQ(::mkfifo(tree.path("pipe").c_str(), 0644), 0);
    for (const char *into : {"folder", "folder/sub"}) {
        SCOPED_TRACE(into);
        for (auto mode : {FileOperations::PasteMode::Copy, FileOperations::PasteMode::Move}) {
            const OperationResult result = FileOperations::paste({tree.path("folder")}, item(tree.path(into)), mode);
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.error.find("into itself"), std::string::npos) << result.error;
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path("folder")), {}), 1);

    // Problems with some items do not stop the others; each is reported.
    tree.mkdir("dst");
    const OperationResult mixed = FileOperations::paste(
        {tree.path("missing"), tree.path("pipe"), tree.path("other.txt")}, item(tree.path("dst")),
        FileOperations::PasteMode::Copy);
    EXPECT_FALSE(mixed.ok);
    EXPECT_NE(mixed.error.find("missing"), std::string::npos) << mixed.error;
    EXPECT_NE(mixed.error.find("pipe"), std::string::npos) << mixed.error;
    EXPECT_EQ(readFile(tree.path("dst/other.txt")), "o");
    EXPECT_FALSE(exists(tree.path("dst/pipe")));
}

TEST(FileOperationsPaste, SourcesSpelledWithDotsAreTheFoldersTheyNameAndTheRootGoesNowhere)
{
    TempTree tree;
    put(tree, "a/b/x.txt", "x");
    tree.mkdir("dst");
    // A clipboard may hold "/srv/.." or "/.": the copy is of the folder meant, under its name.
    const OperationResult copied = FileOperations::paste({tree.path("a/b/.."), tree.path("a/b/.")},
                                                         item(tree.path("dst")), FileOperations::PasteMode::Copy);
    ASSERT_TRUE(copied.ok) << copied.error;
    EXPECT_EQ(readFile(tree.path("dst/a/b/x.txt")), "x");
    EXPECT_EQ(readFile(tree.path("dst/b/x.txt")), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path("dst")), {}), 2);

    // Every folder lies below the root: pasting it anywhere is pasting it into itself.
    for (const char *root : {"/", "/.", "/tmp/..", "//"}) {
        SCOPED_TRACE(root);
        tree.mkdir("empty");
        for (auto mode : {FileOperations::PasteMode::Copy, FileOperations::PasteMode::Move}) {
            const OperationResult result = FileOperations::paste({root}, item(tree.path("empty")), mode);
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.error.find("into itself"), std::string::npos) << result.error;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path("empty")), {}), 0);
    }
}

TEST(FileOperationsPaste, ACopyOfANameAtTheLengthLimitGetsAShortenedFreeName)
{
    TempTree tree;
    const std::string longName = std::string(251, 'n') + ".txt"; // 255 bytes, the usual limit
    tree.mkdir("src");
    tree.mkdir("dst");
    tree.write("src/" + longName, "copied");
    tree.write("dst/" + longName, "kept");
    const OperationResult result = FileOperations::paste({tree.path("src/" + longName)}, item(tree.path("dst")),
                                                         FileOperations::PasteMode::Copy);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readFile(tree.path("dst/" + longName)), "kept");
    const std::string variant = std::string(255 - 11, 'n') + " (copy).txt";
    EXPECT_EQ(readFile(tree.path("dst/" + variant)), "copied");
}

TEST(FileOperationsPaste, MovesWithoutOverwritingAndLeavesItemsInTheirOwnFolder)
{
    TempTree tree;
    put(tree, "src/a.txt", "moved");
    put(tree, "src/folder/inner.txt", "inner");
    put(tree, "dst/a.txt", "kept");
    const OperationResult result = FileOperations::paste({tree.path("src/a.txt"), tree.path("src/folder")},
                                                         item(tree.path("dst")), FileOperations::PasteMode::Move);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(exists(tree.path("src/a.txt")));
    EXPECT_FALSE(exists(tree.path("src/folder")));
    EXPECT_EQ(readFile(tree.path("dst/a.txt")), "kept");
    EXPECT_EQ(readFile(tree.path("dst/a (copy).txt")), "moved");
    EXPECT_EQ(readFile(tree.path("dst/folder/inner.txt")), "inner");

    // Cut and pasted into the folder it is in: nothing to do, and no "(copy)" appears.
    const OperationResult same =
        FileOperations::paste({tree.path("dst/a.txt")}, item(tree.path("dst")), FileOperations::PasteMode::Move);
    EXPECT_TRUE(same.ok) << same.error;
    EXPECT_EQ(readFile(tree.path("dst/a.txt")), "kept");
    EXPECT_FALSE(exists(tree.path("dst/a (copy 2).txt")));
}

TEST(FileOperationsPaste, MovesAcrossFileSystemsOnlyWhatCopiesCompletely)
{
    const OtherDeviceFolder other;
    if (other.path().empty())
        GTEST_SKIP() << "no second file system to move to";
    TempTree tree;
    put(tree, "whole/sub/x.txt", "x");
    tree.symlink("sub/x.txt", "whole/link");
    put(tree, "withPipe/keep.txt", "keep");
    ASSERT_EQ(::mkfifo(tree.path("withPipe/pipe").c_str(), 0644), 0);
    const ItemIdList target = item(other.path());

    const OperationResult whole = FileOperations::paste({tree.path("whole")}, target, FileOperations::PasteMode::Move);
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_FALSE(exists(tree.path("whole")));
    EXPECT_EQ(readFile(other.path() + "/whole/sub/x.txt"), "x");
    EXPECT_EQ(std::filesystem::read_symlink(other.path() + "/whole/link"), "sub/x.txt");

    // A pipe cannot be copied: the original stays complete and no partial copy is left.
    const OperationResult partial =
        FileOperations::paste({tree.path("withPipe")}, target, FileOperations::PasteMode::Move);
    EXPECT_FALSE(partial.ok);
    EXPECT_EQ(readFile(tree.path("withPipe/keep.txt")), "keep");
    EXPECT_TRUE(exists(tree.path("withPipe/pipe")));
    EXPECT_FALSE(exists(other.path() + "/withPipe"));
}

TEST(FileOperationsRename, TheWayWithoutTheNoReplaceFlagNeverReplacesEither)
{
    TempTree tree;
    tree.write("file", "F");
    tree.write("taken", "T");
    tree.mkdir("dir");
    tree.mkdir("emptyDir");
    tree.symlink("file", "link");
    const struct {
        const char *from;
        const char *to;
        int error;
    } cases[] = {
        {"file", "taken", EEXIST}, {"dir", "emptyDir", EEXIST}, {"link", "taken", EEXIST}, {"dir", "file", EEXIST},
        {"file", "file2", 0},      {"dir", "dir2", 0},          {"link", "link2", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(shell::renameNoReplaceWithoutFlag(AT_FDCWD, tree.path(c.from).c_str(), AT_FDCWD,
                                                    tree.path(c.to).c_str()),
                  c.error);
    }
    EXPECT_EQ(readFile(tree.path("file2")), "F");
    EXPECT_EQ(readFile(tree.path("taken")), "T");
    EXPECT_FALSE(exists(tree.path("file")));
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("dir2")));
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("emptyDir")));
    EXPECT_EQ(std::filesystem::read_symlink(tree.path("link2")), "file");
}

TEST(FileOperationsPaste, ASparseFileArrivesWholeAndStaysSparse)
{
    // 256 MiB of which two 4 KiB blocks hold data, one at the start and one in the middle; the
    // end is a hole. Pasted within the file system and onto another one.
    constexpr off_t kSize = off_t(256) << 20;
    constexpr off_t kMiddle = kSize / 2;
    const std::string block(4096, 'd');
    TempTree tree;
    tree.mkdir("src");
    const std::string source = tree.path("src/sparse.img");
    {
        const int fd = ::open(source.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, block.data(), block.size(), 0), static_cast<ssize_t>(block.size()));
        ASSERT_EQ(::pwrite(fd, block.data(), block.size(), kMiddle), static_cast<ssize_t>(block.size()));
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        ::close(fd);
    }
    struct stat original;
    ASSERT_EQ(::stat(source.c_str(), &original), 0);
    if (original.st_blocks * 512 > (off_t(1) << 20))
        GTEST_SKIP() << "this file system keeps no holes";

    const OtherDeviceFolder other;
    tree.mkdir("dst");
    for (const std::string &folder : {tree.path("dst"), other.path()}) {
        if (folder.empty())
            continue; // no second file system here
        SCOPED_TRACE(folder);
        const OperationResult result = FileOperations::paste({source}, item(folder), FileOperations::PasteMode::Copy);
        ASSERT_TRUE(result.ok) << result.error;
        const std::string copy = folder + "/sparse.img";
        struct stat st;
        ASSERT_EQ(::stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, kSize);
        EXPECT_LE(st.st_blocks * 512, off_t(1) << 20) << "the holes stay holes";
        const int fd = ::open(copy.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        for (const off_t at : {off_t(0), kMiddle - 4096, kMiddle, kSize - 4096}) {
            std::string read(block.size(), '?');
            ASSERT_EQ(::pread(fd, read.data(), read.size(), at), static_cast<ssize_t>(read.size())) << at;
            const bool data = at == 0 || at == kMiddle;
            EXPECT_EQ(read, data ? block : std::string(block.size(), '\0')) << at;
        }
        ::close(fd);
    }
}
