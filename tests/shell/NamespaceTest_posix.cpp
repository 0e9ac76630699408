#include "shell/MountTable.h"
#include "shell/Namespace.h"

#include "ScopedEnv.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <atomic>
#include <map>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using shell::FolderListing;
using shell::ItemIdList;
using shell::ItemKind;
using shell::ListWhat;
using shell::Namespace;
using testsupport::TempTree;

namespace {

// The chain parsePath must give for an existing, normalised absolute path: computed here from
// the live mount table, so the test holds wherever the temporary folder is mounted.
ItemIdList expectedChain(const std::string &path)
{
    const std::vector<std::string> volumes = shell::browsableVolumes(shell::readMountTable());
    const std::string volume(shell::deepestVolumeFor(path, volumes));
    ItemIdList id = ItemIdList().child(ItemKind::Computer, {}).child(ItemKind::Volume, volume);
    std::string rest = path == volume ? std::string() : path.substr(volume == "/" ? 0 : volume.size());
    while (!rest.empty()) {
        rest.erase(0, 1);
        const std::size_t end = std::min(rest.find('/'), rest.size());
        id = id.child(ItemKind::FileSystem, rest.substr(0, end));
        rest.erase(0, end);
    }
    return id;
}

// name -> flags of a listing, names kept byte-exact.
std::map<std::string, std::uint8_t> byName(const FolderListing &listing)
{
    std::map<std::string, std::uint8_t> out;
    for (std::size_t i = 0; i < listing.size(); ++i)
        out[std::string(listing.name(i))] = listing.entries[i].flags;
    return out;
}

const std::string kOddName = "caf\xE9-\xFF"; // Latin-1 bytes: not UTF-8

class NamespaceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.mkdir("dir/sub");
        tree.mkdir(".hiddendir");
        tree.write("file.txt", "x");
        tree.write(".hiddenfile");
        tree.symlink("dir", "linkToDir");
        tree.symlink("file.txt", "linkToFile");
        tree.symlink("missing", "dangling");
        tree.symlink("loopB", "loopA");
        tree.symlink("loopA", "loopB");
        ASSERT_EQ(::mkfifo(tree.path("fifo").c_str(), 0644), 0);
        tree.mkdir("locked", 0000);
        tree.write(kOddName);
    }
    TempTree tree;
};

} // namespace

TEST(NamespaceParsePath, RootIsTheRootVolumeUnderComputer)
{
    const auto id = Namespace::parsePath("/");
    ASSERT_TRUE(id);
    const auto steps = id->steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, ItemKind::Computer);
    EXPECT_EQ(steps[1].kind, ItemKind::Volume);
    EXPECT_EQ(steps[1].name, "/");
    EXPECT_EQ(Namespace::fileSystemPath(*id), "/");
    EXPECT_EQ(Namespace::displayName(*id), "File System");
}

TEST_F(NamespaceFixture, ParsesSpellingsOfTheSamePathToOneChain)
{
    const ItemIdList expected = expectedChain(tree.path("dir/sub"));
    for (const std::string &spelling : {
             tree.path("dir/sub"),
             tree.path("dir/sub/"),
             tree.path("dir//sub///"),
             tree.path("./dir/./sub"),
             tree.path("dir/sub/../sub"),
             tree.path("file.txt/../dir/sub"), // ".." goes by the text
         }) {
        SCOPED_TRACE(spelling);
        const auto id = Namespace::parsePath(spelling);
        ASSERT_TRUE(id);
        EXPECT_EQ(*id, expected);
        EXPECT_EQ(Namespace::fileSystemPath(*id), tree.path("dir/sub"));
    }
}

TEST_F(NamespaceFixture, RefusesWhatDoesNotNameAnExistingItem)
{
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {"", ENOENT},
        {"relative/path", EINVAL},
        {"./dir", EINVAL},
        {tree.path("nothing"), ENOENT},
        {tree.path("nothing/"), ENOENT},
        {tree.path("nothing/dir"), ENOENT},
        {tree.path("file.txt/"), ENOTDIR},   // a trailing separator names a folder
        {tree.path("file.txt/x"), ENOTDIR},
        {tree.path("dangling/"), ENOENT},
        {tree.path("loopA/"), ELOOP},
        {std::string("/tmp\0x", 6), EINVAL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        EXPECT_FALSE(Namespace::parsePath(c.path, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(NamespaceFixture, ParsesLinksOddNamesAndItemsThatAreNoFolders)
{
    for (const std::string name : {"linkToDir", "linkToDir/", "dangling", "file.txt", "fifo", kOddName.c_str()}) {
        SCOPED_TRACE(name);
        const std::string path = tree.path(name);
        const auto id = Namespace::parsePath(path);
        ASSERT_TRUE(id);
        const std::string plain = name.back() == '/' ? path.substr(0, path.size() - 1) : path;
        EXPECT_EQ(*id, expectedChain(plain));
        EXPECT_EQ(Namespace::fileSystemPath(*id), plain); // byte-exact, odd bytes included
    }
    // Running as root, permissions do not stop anything.
    if (::geteuid() != 0) {
        int error = 0;
        EXPECT_FALSE(Namespace::parsePath(tree.path("locked/anything"), &error));
        EXPECT_EQ(error, EACCES);
    }
}

TEST_F(NamespaceFixture, ListsEveryEntryWithFlagsFromTheDirectory)
{
    const auto folder = Namespace::parsePath(tree.root());
    ASSERT_TRUE(folder);
    FolderListing listing;
    ASSERT_TRUE(Namespace::list(*folder, ListWhat::Everything, listing));
    using namespace shell;
    const std::map<std::string, std::uint8_t> expected = {
        {"dir", IsFolder | IsFileSystem},
        {".hiddendir", IsFolder | IsFileSystem | IsHidden},
        {"file.txt", IsFileSystem},
        {".hiddenfile", IsFileSystem | IsHidden},
        {"linkToDir", IsFolder | IsFileSystem | IsLink},
        {"linkToFile", IsFileSystem | IsLink},
        {"dangling", IsFileSystem | IsLink},
        {"loopA", IsFileSystem | IsLink},
        {"loopB", IsFileSystem | IsLink},
        {"fifo", IsFileSystem | IsSpecialFile},
        {"locked", IsFolder | IsFileSystem},
        {kOddName, IsFileSystem},
    };
    // Links come unasked: what they lead to (here a loop, elsewhere a hung mount) holds back
    // nothing; settling them tells their kind.
    std::map<std::string, std::uint8_t> unsettled = expected;
    for (const char *link : {"linkToDir", "linkToFile", "dangling", "loopA", "loopB"})
        unsettled[link] = IsFileSystem | IsLink | IsUnsettled;
    EXPECT_EQ(byName(listing), unsettled);
    Namespace::settle(*folder, listing);
    EXPECT_EQ(byName(listing), expected);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        EXPECT_EQ(listing.entries[i].kind, ItemKind::FileSystem);
        EXPECT_EQ(listing.names[listing.entries[i].nameOffset + listing.entries[i].nameLength], '\0');
    }

    // Folders only keeps what may be a folder; settled, the links that are none drop out.
    ASSERT_TRUE(Namespace::list(*folder, ListWhat::FoldersOnly, listing));
    const auto names = [&](bool onlyFolders) {
        std::vector<std::string> folders;
        for (const auto &[name, flags] : byName(listing)) {
            if (!onlyFolders || (flags & IsFolder))
                folders.push_back(name);
        }
        return folders;
    };
    EXPECT_EQ(names(false), (std::vector<std::string>{".hiddendir", "dangling", "dir", "linkToDir", "linkToFile",
                                                      "locked", "loopA", "loopB"}));
    Namespace::settle(*folder, listing);
    EXPECT_EQ(names(true), (std::vector<std::string>{".hiddendir", "dir", "linkToDir", "locked"}));

    // The children named by a listing reach their items again.
    const ItemIdList odd = folder->child(ItemKind::FileSystem, kOddName);
    EXPECT_EQ(Namespace::fileSystemPath(odd), tree.path(kOddName));
    EXPECT_EQ(Namespace::displayName(odd), "caf\xC3\xA9-\xC3\xBF"); // "café-ÿ": readable, as Windows-1252
}

TEST(NamespaceBigFolder, ListsEveryEntryOnceAcrossManyReads)
{
    // Long names fill the system's answers quickly: these take several reads of the folder.
    TempTree tree;
    std::map<std::string, std::uint8_t> expected;
    for (int i = 0; i < 1500; ++i) {
        const std::string name = std::to_string(i) + std::string(static_cast<std::size_t>(i % 200), 'n');
        if (i % 7 == 0) {
            tree.mkdir("many/" + name);
            expected[name] = shell::IsFolder | shell::IsFileSystem;
        } else {
            tree.write("many/" + name);
            expected[name] = shell::IsFileSystem;
        }
    }
    const auto folder = Namespace::parsePath(tree.path("many"));
    ASSERT_TRUE(folder);
    FolderListing listing;
    ASSERT_TRUE(Namespace::list(*folder, ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), expected.size()); // no name twice
    EXPECT_EQ(byName(listing), expected);

    ASSERT_TRUE(Namespace::list(*folder, ListWhat::FoldersOnly, listing));
    std::erase_if(expected, [](const auto &entry) { return !(entry.second & shell::IsFolder); });
    EXPECT_EQ(listing.size(), expected.size());
    EXPECT_EQ(byName(listing), expected);
    EXPECT_TRUE(Namespace::hasSubFolders(*folder));
}

TEST_F(NamespaceFixture, UnreadableOrMissingFolderListsNothing)
{
    const auto folder = Namespace::parsePath(tree.root());
    ASSERT_TRUE(folder);
    FolderListing listing;
    listing.names = "stale";
    listing.entries.push_back({0, 5, ItemKind::FileSystem, 0});
    EXPECT_FALSE(Namespace::list(folder->child(ItemKind::FileSystem, "nothing"), ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), 0u);
    EXPECT_TRUE(listing.names.empty());
    EXPECT_FALSE(Namespace::list(folder->child(ItemKind::FileSystem, "file.txt"), ListWhat::Everything, listing));
    EXPECT_FALSE(Namespace::list(folder->child(ItemKind::FileSystem, "fifo"), ListWhat::Everything, listing));
    if (::geteuid() != 0) { // root reads any folder
        EXPECT_FALSE(Namespace::list(folder->child(ItemKind::FileSystem, "locked"), ListWhat::Everything, listing));
    }
}

TEST_F(NamespaceFixture, FolderQuestions)
{
    const auto root = Namespace::parsePath(tree.root());
    ASSERT_TRUE(root);
    const auto child = [&](const char *name) { return root->child(ItemKind::FileSystem, name); };
    EXPECT_TRUE(Namespace::hasSubFolders(*root));
    EXPECT_FALSE(Namespace::hasSubFolders(child("file.txt")));
    EXPECT_FALSE(Namespace::hasSubFolders(child("dir").child(ItemKind::FileSystem, "sub")));
    EXPECT_TRUE(Namespace::hasSubFolders(child("linkToDir")));
    EXPECT_FALSE(Namespace::hasSubFolders(child("fifo")));

    EXPECT_TRUE(Namespace::isFolder(*root));
    EXPECT_TRUE(Namespace::isFolder(child("linkToDir")));
    EXPECT_FALSE(Namespace::isFolder(child("file.txt")));
    EXPECT_FALSE(Namespace::isFolder(child("dangling")));
    EXPECT_FALSE(Namespace::isFolder(child("nothing")));
}

TEST(NamespaceTree, HostileIdentifiersHaveNoPath)
{
    const ItemIdList computer = ItemIdList().child(ItemKind::Computer, {});
    const ItemIdList root = computer.child(ItemKind::Volume, "/");
    for (const ItemIdList &id : {
             root.child(ItemKind::FileSystem, ".."),
             root.child(ItemKind::FileSystem, "."),
             root.child(ItemKind::FileSystem, ""),
             root.child(ItemKind::FileSystem, "etc/passwd"),
             root.child(ItemKind::FileSystem, std::string("a\0b", 3)),
             computer.child(ItemKind::Volume, "relative"),
             computer.child(ItemKind::FileSystem, "etc"),
             ItemIdList().child(ItemKind::Volume, "/"),
             ItemIdList().child(ItemKind::Network, {}).child(ItemKind::FileSystem, "x"),
             root.child(ItemKind::Home, {}),
         }) {
        EXPECT_FALSE(Namespace::fileSystemPath(id));
        FolderListing listing;
        EXPECT_FALSE(Namespace::list(id, ListWhat::Everything, listing));
        EXPECT_FALSE(Namespace::isFolder(id));
    }
}

TEST(NamespaceTree, DesktopAndVirtualFolders)
{
    const std::string home = std::getenv("HOME");
    const std::string desktop = home + "/Desktop";
    ::mkdir(desktop.c_str(), 0755);
    ::close(::creat((desktop + "/note.txt").c_str(), 0644));

    const ItemIdList desktopRoot;
    EXPECT_EQ(Namespace::displayName(desktopRoot), "Desktop");
    EXPECT_EQ(Namespace::fileSystemPath(desktopRoot), desktop);

    FolderListing listing;
    ASSERT_TRUE(Namespace::list(desktopRoot, ListWhat::Everything, listing));
    ASSERT_EQ(listing.size(), 5u);
    const ItemKind kinds[] = {ItemKind::Home, ItemKind::Computer, ItemKind::Network, ItemKind::Trash,
                              ItemKind::FileSystem};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(listing.entries[i].kind, kinds[i]);
    EXPECT_EQ(listing.name(4), "note.txt");
    // An entry of a listing names itself where it can: only the namespace's own items ask for
    // the folder's identifier, which a deep tree builds by walking up the whole path.
    int folderAsked = 0;
    const auto folder = [&] {
        ++folderAsked;
        return desktopRoot;
    };
    EXPECT_EQ(Namespace::displayName(listing, 4, folder), "note.txt");
    EXPECT_EQ(folderAsked, 0);
    EXPECT_EQ(Namespace::displayName(listing, 2, folder), "Network");
    EXPECT_EQ(folderAsked, 1);
    // Home's name asks the password database: the listing carries it, made where it was read.
    EXPECT_EQ(Namespace::displayName(listing, 0, folder), Namespace::displayName(desktopRoot.child(ItemKind::Home, {})));
    EXPECT_EQ(folderAsked, 1);

    const ItemIdList homeItem = desktopRoot.child(ItemKind::Home, {});
    EXPECT_EQ(Namespace::fileSystemPath(homeItem), home);
    EXPECT_FALSE(Namespace::displayName(homeItem).empty());
    const ItemIdList note = desktopRoot.child(ItemKind::FileSystem, "note.txt");
    EXPECT_EQ(Namespace::fileSystemPath(note), desktop + "/note.txt");

    // One object, reached three ways.
    const auto parsed = Namespace::parsePath(desktop + "/note.txt");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(Namespace::sameObject(note, *parsed));
    EXPECT_TRUE(Namespace::sameObject(homeItem.child(ItemKind::FileSystem, "Desktop").child(ItemKind::FileSystem,
                                                                                          "note.txt"),
                                      note));
    EXPECT_FALSE(Namespace::sameObject(desktopRoot, *Namespace::parsePath(desktop)));
    EXPECT_FALSE(Namespace::sameObject(note, homeItem));

    const ItemIdList computer = desktopRoot.child(ItemKind::Computer, {});
    ASSERT_TRUE(Namespace::list(computer, ListWhat::FoldersOnly, listing));
    ASSERT_GE(listing.size(), 1u);
    // So do the volumes' labels (the mount table and udev's labels are read with the listing).
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string shown = Namespace::displayName(listing, i, [&]() -> ItemIdList {
            ADD_FAILURE() << "asked for the folder to name " << listing.name(i);
            return computer;
        });
        EXPECT_EQ(shown, Namespace::displayName(computer.child(ItemKind::Volume, listing.name(i))));
    }
    EXPECT_EQ(listing.name(0), "/");
    EXPECT_EQ(listing.entries[0].kind, ItemKind::Volume);
    EXPECT_TRUE(Namespace::hasSubFolders(computer));
    EXPECT_FALSE(Namespace::fileSystemPath(computer));
    EXPECT_TRUE(Namespace::isFolder(computer));

    const ItemIdList network = desktopRoot.child(ItemKind::Network, {});
    EXPECT_TRUE(Namespace::list(network, ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), 0u);
    EXPECT_FALSE(Namespace::hasSubFolders(network));
    EXPECT_EQ(Namespace::displayName(network), "Network");

    ::unlink((desktop + "/note.txt").c_str());
    ::rmdir(desktop.c_str());
    EXPECT_FALSE(Namespace::fileSystemPath(desktopRoot)); // only while the folder exists
    ASSERT_TRUE(Namespace::list(desktopRoot, ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), 4u);
}

TEST(NamespaceTree, TrashHoldsTheTrashedFiles)
{
    const std::string data = std::getenv("XDG_DATA_HOME");
    const ItemIdList trash = ItemIdList().child(ItemKind::Trash, {});
    FolderListing listing;
    // No trash folder yet: an empty trash, not an error.
    ::system(("rm -rf '" + data + "/Trash'").c_str());
    EXPECT_TRUE(Namespace::list(trash, ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), 0u);
    EXPECT_FALSE(Namespace::hasSubFolders(trash));

    ::system(("mkdir -p '" + data + "/Trash/files/old folder' && touch '" + data + "/Trash/files/old.txt'").c_str());
    ASSERT_TRUE(Namespace::list(trash, ListWhat::Everything, listing));
    EXPECT_EQ(byName(listing).size(), 2u);
    EXPECT_TRUE(Namespace::hasSubFolders(trash));
    EXPECT_FALSE(Namespace::fileSystemPath(trash));
    EXPECT_EQ(Namespace::fileSystemPath(trash.child(ItemKind::FileSystem, "old.txt")), data + "/Trash/files/old.txt");
    ::system(("rm -rf '" + data + "/Trash'").c_str());
}

TEST(NamespaceTree, WithoutUsableHomeThereIsNoHomeItem)
{
    for (const char *value : {static_cast<const char *>(nullptr), "", "relative/home"}) {
        ScopedEnv home("HOME", value);
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        EXPECT_FALSE(Namespace::fileSystemPath(ItemIdList().child(ItemKind::Home, {})));
        EXPECT_FALSE(Namespace::fileSystemPath(ItemIdList()));
        FolderListing listing;
        ASSERT_TRUE(Namespace::list(ItemIdList(), ListWhat::Everything, listing));
        ASSERT_EQ(listing.size(), 3u);
        EXPECT_EQ(listing.entries[0].kind, ItemKind::Computer);
    }
}

TEST_F(NamespaceFixture, WorkerThreadsGetTheSameAnswers)
{
    // The panes list and parse from worker threads while the GUI thread asks for names.
    const auto folder = Namespace::parsePath(tree.root());
    ASSERT_TRUE(folder);
    FolderListing reference;
    ASSERT_TRUE(Namespace::list(*folder, ListWhat::Everything, reference));
    const std::string home = Namespace::displayName(ItemIdList().child(ItemKind::Home, {}));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                FolderListing listing;
                if (!Namespace::list(*folder, ListWhat::Everything, listing) || byName(listing) != byName(reference))
                    ++mismatches;
                if (Namespace::parsePath(tree.path("dir/sub/")) != expectedChain(tree.path("dir/sub")))
                    ++mismatches;
                if (Namespace::displayName(ItemIdList().child(ItemKind::Home, {})) != home)
                    ++mismatches;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(mismatches.load(), 0);
}
