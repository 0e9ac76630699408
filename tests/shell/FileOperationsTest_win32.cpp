// The file operations on Windows, through the real shell: nothing existing is ever replaced,
// and nothing goes anywhere but the Recycle Bin.
#include "shell/FileOperations.h"
#include "shell/IdListPtr.h"
#include "shell/Namespace.h"
#include "shell/Paste.h"

#include "HiddenExtensions.h"
#include "SystemMessage.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>
#include <optional>

using shell::FileOperations;
using shell::FolderListing;
using shell::ItemIdList;
using shell::Namespace;
using shell::PasteMode;
using testsupport::narrow;
using testsupport::widen;
using testsupport::WinTempFolder;

namespace {

std::string errorsOf(const shell::PasteOutcome &outcome)
{
    std::string text;
    for (const std::string &error : outcome.errors)
        text += error + "\n";
    return text;
}

ItemIdList knownFolder(int csidl)
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)))
        return {};
    const shell::IdListPtr owned(pidl);
    return ItemIdList::fromRaw(pidl);
}

ItemIdList parsed(const std::string &path)
{
    const auto id = Namespace::parsePath(path);
    return id ? *id : ItemIdList();
}

// The names a folder holds, as the file system has them.
std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = narrow(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FileOperationsWin, RenameNeverReplacesAndRefusesWhatWindowsCannotName)
{
    WinTempFolder temp;
    temp.write("a.txt", "A");
    temp.write("b.txt", "B");
    temp.mkdir("folder");
    temp.write("folder\\inside.txt", "in");
    const ItemIdList a = parsed(temp.path("a.txt"));
    const ItemIdList folder = parsed(temp.path("folder"));

    // Taken names: refused, both items kept as they were.
    const struct {
        const ItemIdList *item;
        const char *newName;
    } taken[] = {{&a, "b.txt"}, {&a, "B.TXT"}, {&a, "folder"}, {&folder, "b.txt"}};
    for (const auto &c : taken) {
        SCOPED_TRACE(c.newName);
        const shell::OperationResult result = FileOperations::rename(*c.item, c.newName);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, systemMessage(ERROR_ALREADY_EXISTS)) << result.error;
        EXPECT_EQ(temp.read("a.txt"), "A");
        EXPECT_EQ(temp.read("b.txt"), "B");
        EXPECT_EQ(temp.read("folder\\inside.txt"), "in");
    }
    // Names Windows cannot hold: refused before the shell sees them, in the system's words.
    for (const char *bad : {"", "..", "x\\y", "x/y", "c:", "what?", "star*", "<a>", "a|b", "\"q\"", "tab\there"}) {
        SCOPED_TRACE(bad);
        const shell::OperationResult result = FileOperations::rename(a, bad);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, systemMessage(ERROR_INVALID_NAME));
    }
    // A device's name reaches the device in every folder: refused as such, not as a taken name.
    for (const char *device : {"con", "CON.txt", "nul", "com1", "lpt2.log"}) {
        SCOPED_TRACE(device);
        const shell::OperationResult result = FileOperations::rename(a, device);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, systemMessage(ERROR_BAD_DEVICE));
    }
    EXPECT_EQ(namesIn(temp.root()), (std::vector<std::string>{"a.txt", "b.txt", "folder"}));

    // A free name: the item moves to it, and the new identifier reaches it.
    const shell::OperationResult renamed = FileOperations::rename(a, "caf\xC3\xA9.txt");
    ASSERT_TRUE(renamed.ok) << renamed.error;
    EXPECT_EQ(Namespace::fileSystemPath(renamed.newItem), temp.path("caf\xC3\xA9.txt"));
    EXPECT_EQ(temp.read("caf\xC3\xA9.txt"), "A");
    EXPECT_FALSE(temp.exists("a.txt"));
    // Only the case changes: the same item, not a taken name. Windows spells it anew; Wine 8
    // cannot change only the case of a name (its MoveFileW leaves it and reports success).
    const shell::OperationResult recased = FileOperations::rename(renamed.newItem, "CAF\xC3\x89.txt");
    ASSERT_TRUE(recased.ok) << recased.error;
    const std::vector<std::string> recasedNames = namesIn(temp.root());
    if (testsupport::runningUnderWine() && recasedNames[1] == "caf\xC3\xA9.txt") {
        EXPECT_EQ(recasedNames, (std::vector<std::string>{"b.txt", "caf\xC3\xA9.txt", "folder"}));
    } else {
        EXPECT_EQ(recasedNames, (std::vector<std::string>{"CAF\xC3\x89.txt", "b.txt", "folder"}));
    }
    const shell::OperationResult folderRenamed = FileOperations::rename(folder, "moved");
    ASSERT_TRUE(folderRenamed.ok) << folderRenamed.error;
    EXPECT_EQ(temp.read("moved\\inside.txt"), "in");
}

TEST(FileOperationsWin, RenameWithHiddenExtensionsKeepsTheExtension)
{
    HiddenExtensions hidden;
    if (!hidden.active())
        GTEST_SKIP() << "only where the test may hide extensions (Wine)";
    WinTempFolder temp;
    temp.write("a.txt", "A");
    temp.write("c.txt", "C");
    const ItemIdList a = parsed(temp.path("a.txt"));
    ASSERT_EQ(Namespace::displayName(a), "a");
    // "c" is "c.txt" once the shell adds the hidden extension: taken.
    const shell::OperationResult clash = FileOperations::rename(a, "c");
    EXPECT_FALSE(clash.ok);
    EXPECT_EQ(temp.read("c.txt"), "C");
    const shell::OperationResult renamed = FileOperations::rename(a, "b");
    ASSERT_TRUE(renamed.ok) << renamed.error;
    EXPECT_EQ(temp.read("b.txt"), "A");
    EXPECT_EQ(Namespace::displayName(renamed.newItem), "b");
}

TEST(FileOperationsWin, WhatMayBeChanged)
{
    WinTempFolder temp;
    temp.write("file.txt");
    temp.mkdir("folder");
    EXPECT_TRUE(FileOperations::isMovable(parsed(temp.path("file.txt"))));
    EXPECT_TRUE(FileOperations::isMovable(parsed(temp.path("folder"))));
    EXPECT_TRUE(FileOperations::acceptsNewItems(parsed(temp.path("folder"))));
    EXPECT_FALSE(FileOperations::acceptsNewItems(parsed(temp.path("file.txt"))));

    const ItemIdList computer = knownFolder(CSIDL_DRIVES);
    const ItemIdList bin = knownFolder(CSIDL_BITBUCKET);
    const ItemIdList driveRoot = parsed(temp.root().substr(0, 3));
    for (const ItemIdList *fixed : {&computer, &bin, &driveRoot}) {
        SCOPED_TRACE(Namespace::displayName(*fixed));
        EXPECT_FALSE(FileOperations::isMovable(*fixed));
        EXPECT_FALSE(FileOperations::rename(*fixed, "renamed").ok);
    }
    EXPECT_FALSE(FileOperations::isMovable(ItemIdList()));
    EXPECT_FALSE(FileOperations::acceptsNewItems(computer));
    EXPECT_FALSE(FileOperations::acceptsNewItems(bin));
    EXPECT_TRUE(temp.exists("file.txt"));
}

TEST(FileOperationsWin, PasteNeverOverwrites)
{
    WinTempFolder temp;
    temp.mkdir("source\\tree\\deeper");
    temp.write("source\\a.txt", "new a");
    temp.write("source\\b.txt", "new b");
    temp.write("source\\tree\\deeper\\leaf.txt", "leaf");
    temp.mkdir("target\\tree");
    temp.write("target\\a.txt", "old a");
    temp.write("target\\b.txt", "old b");
    temp.write("target\\tree\\kept.txt", "kept");
    const std::string target = temp.path("target");

    // Copies of taken names get the next free variant; the originals stay put.
    const shell::PasteOutcome copied = shell::pastePaths(
        {temp.path("source\\a.txt"), temp.path("source\\tree"), temp.path("source\\a.txt")}, target, PasteMode::Copy);
    ASSERT_TRUE(copied.ok()) << errorsOf(copied);
    EXPECT_EQ(temp.read("target\\a.txt"), "old a");
    EXPECT_EQ(temp.read("target\\a (copy).txt"), "new a");
    EXPECT_EQ(temp.read("target\\a (copy 2).txt"), "new a");
    EXPECT_EQ(temp.read("target\\tree (copy)\\deeper\\leaf.txt"), "leaf");
    EXPECT_EQ(namesIn(temp.path("target\\tree")), (std::vector<std::string>{"kept.txt"})); // not merged
    ASSERT_FALSE(copied.pastedPaths.empty());
    EXPECT_EQ(copied.pastedPaths.back(), temp.path("target\\a (copy 2).txt"));
    EXPECT_EQ(temp.read("source\\a.txt"), "new a");

    // A move to a taken name: the same rule, and the source goes.
    const shell::PasteOutcome moved = shell::pastePaths({temp.path("source\\b.txt")}, target, PasteMode::Move);
    ASSERT_TRUE(moved.ok()) << errorsOf(moved);
    EXPECT_EQ(temp.read("target\\b.txt"), "old b");
    EXPECT_EQ(temp.read("target\\b (copy).txt"), "new b");
    EXPECT_FALSE(temp.exists("source\\b.txt"));

    // A move into the folder the item is in already changes nothing.
    const shell::PasteOutcome stay = shell::pastePaths({temp.path("target\\a.txt")}, target, PasteMode::Move);
    EXPECT_TRUE(stay.ok()) << errorsOf(stay);
    EXPECT_EQ(temp.read("target\\a.txt"), "old a");
    EXPECT_FALSE(temp.exists("target\\a (copy 3).txt"));
}

TEST(FileOperationsWin, PasteRefusesAFolderIntoItselfAndReportsEachProblem)
{
    WinTempFolder temp;
    temp.mkdir("folder\\sub");
    temp.write("other.txt", "other");
    const std::vector<std::string> before = namesIn(temp.path("folder\\sub"));
    const shell::PasteOutcome intoItself = shell::pastePaths(
        {temp.path("folder"), temp.path("missing.txt"), temp.path("other.txt")}, temp.path("folder\\sub"),
        PasteMode::Copy);
    const std::string errors = errorsOf(intoItself);
    EXPECT_FALSE(intoItself.ok());
    EXPECT_NE(errors.find("into itself"), std::string::npos) << errors;
    EXPECT_NE(errors.find("missing.txt"), std::string::npos) << errors;
    // What could be pasted was, and is the new item.
    EXPECT_EQ(namesIn(temp.path("folder\\sub")), (std::vector<std::string>{"other.txt"}));
    ASSERT_EQ(intoItself.pastedPaths.size(), 1u);
    EXPECT_EQ(intoItself.pastedPaths[0], temp.path("folder\\sub\\other.txt"));
    EXPECT_FALSE(shell::pastePaths({temp.path("folder")}, temp.path("folder"), PasteMode::Move).ok());
    EXPECT_TRUE(temp.exists("folder\\sub"));
}
