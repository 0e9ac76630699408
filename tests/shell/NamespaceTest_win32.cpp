// The namespace on Windows: the shell's own folders, listed, parsed and named through it.
#include "shell/IdListPtr.h"
#include "shell/Namespace.h"
#include "shell/SortedFolder.h"

#include "HiddenExtensions.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <map>
#include <thread>

using shell::FolderListing;
using shell::ItemIdList;
using shell::ItemKind;
using shell::ListWhat;
using shell::Namespace;
using testsupport::narrow;
using testsupport::widen;
using testsupport::WinTempFolder;

namespace {

// label -> flags of a listing.
std::map<std::string, std::uint8_t> byLabel(const FolderListing &listing)
{
    std::map<std::string, std::uint8_t> out;
    for (std::size_t i = 0; i < listing.size(); ++i)
        out[std::string(listing.label(i))] = listing.entries[i].flags;
    return out;
}

// What the shell itself says an item is called in its folder.
std::string shellLabel(const ItemIdList &item)
{
    IShellFolder *parent = nullptr;
    PCUITEMID_CHILD last = nullptr;
    if (FAILED(SHBindToParent(item.raw(), IID_IShellFolder, reinterpret_cast<void **>(&parent), &last)))
        return "<no parent>";
    STRRET name;
    std::string out = "<no name>";
    if (SUCCEEDED(parent->GetDisplayNameOf(last, SHGDN_INFOLDER, &name))) {
        wchar_t *text = nullptr;
        if (SUCCEEDED(StrRetToStrW(&name, last, &text))) {
            out = narrow(text);
            CoTaskMemFree(text);
        }
    }
    parent->Release();
    return out;
}

ItemIdList knownFolder(int csidl)
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)))
        return {};
    const shell::IdListPtr owned(pidl);
    return ItemIdList::fromRaw(pidl);
}

class NamespaceWin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp.mkdir("dir\\sub");
        temp.mkdir("Folder10");
        temp.mkdir("folder9");
        temp.mkdir("hiddendir");
        temp.hide("hiddendir");
        temp.write("file10.txt", "ten");
        temp.write("file9.txt", "nine");
        temp.write("hidden.txt");
        temp.hide("hidden.txt");
        temp.write("README");
        temp.write("link.lnk");
        temp.write("caf\xC3\xA9 \xF0\x9F\x98\x80.txt"); // "café 😀.txt": beyond the code page
        auto parsed = Namespace::parsePath(temp.root());
        ASSERT_TRUE(parsed);
        root = *parsed;
    }

    WinTempFolder temp;
    ItemIdList root;
};

} // namespace

TEST_F(NamespaceWin, ListsEverythingWithTheShellsLabelsAndAttributes)
{
    FolderListing listing;
    ASSERT_TRUE(Namespace::list(root, ListWhat::Everything, listing));
    ASSERT_EQ(listing.size(), 10u);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const ItemIdList child = root.child(listing.entries[i].kind, listing.name(i));
        SCOPED_TRACE(std::string(listing.label(i)));
        EXPECT_EQ(listing.entries[i].kind, ItemKind::Shell);
        // Every label is what the shell calls the item, however it came about.
        EXPECT_EQ(listing.label(i), shellLabel(child));
        // The name reaches the item again.
        const auto path = Namespace::fileSystemPath(child);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->rfind(temp.root() + "\\", 0), 0u) << *path;
        EXPECT_TRUE(listing.entries[i].flags & shell::IsFileSystem);
        EXPECT_FALSE(listing.entries[i].flags & shell::IsShellOrdered);
    }

    const auto flags = byLabel(listing);
    using namespace shell;
    EXPECT_EQ(flags.at("dir"), IsFolder | IsFileSystem);
    EXPECT_EQ(flags.at("hiddendir"), IsFolder | IsFileSystem | IsHidden);
    EXPECT_EQ(flags.at("README"), IsFileSystem);
    EXPECT_EQ(flags.at("caf\xC3\xA9 \xF0\x9F\x98\x80.txt") & IsFolder, 0);
    // A shortcut shows without its extension, known as a link.
    EXPECT_EQ(flags.at("link"), IsFileSystem | IsLink);
    // Hidden items are listed; their hidden attribute says so.
    const bool hiddenFileListed = flags.count("hidden.txt") || flags.count("hidden");
    EXPECT_TRUE(hiddenFileListed);

    // Only a folder marked read-only (or system) may be customised by its desktop.ini. (Wine
    // keeps no read-only mark on a folder: there none is.)
    temp.mkdir("marked");
    const std::wstring marked = testsupport::widen(temp.path("marked"));
    ASSERT_TRUE(SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_READONLY));
    const bool markTaken = GetFileAttributesW(marked.c_str()) & FILE_ATTRIBUTE_READONLY;
    FolderListing again;
    ASSERT_TRUE(Namespace::list(root, ListWhat::Everything, again));
    const auto flagsAgain = byLabel(again);
    EXPECT_EQ(flagsAgain.at("marked"), IsFolder | IsFileSystem | (markTaken ? IsCustomisable : 0));
    EXPECT_EQ(flagsAgain.at("dir"), IsFolder | IsFileSystem);
    SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(NamespaceWin, LabelsFollowTheShellForEveryNameShape)
{
    // Extensions the shell may hide, in several cases and shapes, several files each, so that
    // a label learnt from one file and reused for the next must still be the shell's.
    const char *names[] = {"a.txt",  "b.TXT",   "c.Txt",    "x.lnk",  "y.LNK", "two.dots.txt", ".txt",
                           "trail.", "noext",   "d.unknownext", "e.unknownext", "f.bat", "g.bat"};
    WinTempFolder shapes;
    for (const char *name : names)
        shapes.write(name);
    shapes.mkdir("folder.txt");
    const auto folder = Namespace::parsePath(shapes.root());
    ASSERT_TRUE(folder);
    const auto check = [&] {
        FolderListing listing;
        ASSERT_TRUE(Namespace::list(*folder, ListWhat::Everything, listing));
        EXPECT_GE(listing.size(), std::size(names)); // "trail." may lose its dot
        for (std::size_t i = 0; i < listing.size(); ++i)
            EXPECT_EQ(listing.label(i), shellLabel(folder->child(ItemKind::Shell, listing.name(i))));
    };
    // A desktop.ini may rename any item, so its folder's labels are the shell's one by one; its
    // presence is found out beside the listing, after the quick labels were made.
    for (const bool withDesktopIni : {false, true}) {
        SCOPED_TRACE(withDesktopIni ? "a folder with a desktop.ini" : "a plain folder");
        if (withDesktopIni)
            shapes.write("desktop.ini", "[.ShellClassInfo]\r\n");
        {
            SCOPED_TRACE("extensions as the system shows them");
            check();
        }
        HiddenExtensions hidden;
        if (hidden.active()) {
            SCOPED_TRACE("extensions hidden");
            check();
            FolderListing listing;
            Namespace::list(*folder, ListWhat::Everything, listing);
            EXPECT_EQ(byLabel(listing).count("a"), 1u); // the setting did take
        }
    }
}

TEST_F(NamespaceWin, FoldersOnlyAndTheShownOrder)
{
    FolderListing folders;
    ASSERT_TRUE(Namespace::list(root, ListWhat::FoldersOnly, folders));
    std::map<std::string, std::uint8_t> labels = byLabel(folders);
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_TRUE(labels.count("dir") && labels.count("Folder10") && labels.count("folder9") && labels.count("hiddendir"));

    // Folders first, then files, each in natural order of their labels.
    const shell::SortedFolder sorted = shell::readSortedFolder(root);
    ASSERT_TRUE(sorted.readable);
    std::vector<std::string> shown;
    for (std::uint32_t i : sorted.order)
        shown.emplace_back(sorted.listing.label(i));
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"dir", "folder9", "Folder10", "hiddendir"}));
    const auto position = [&](const std::string &label) { return std::find(shown.begin(), shown.end(), label) - shown.begin(); };
    const std::string nine = shown[static_cast<std::size_t>(position("file9.txt"))] == "file9.txt" ? "file9.txt" : "file9";
    const std::string ten = nine == "file9.txt" ? "file10.txt" : "file10";
    EXPECT_LT(position(nine), position(ten));
    EXPECT_LT(position("dir"), position("README"));
}

TEST_F(NamespaceWin, ParsesPathsAsTheShellDoes)
{
    const ItemIdList dir = *Namespace::parsePath(temp.path("dir"));
    const struct {
        std::string text;
        bool parses;
        int error; // when it does not
    } cases[] = {
        {temp.path("dir"), true, 0},
        {temp.path("dir") + "\\", true, 0}, // the folder itself
        {temp.path("dir") + "\\\\", true, 0},
        {temp.path("dir\\sub\\.."), true, 0},
        {temp.path("dir\\.\\sub\\..\\"), true, 0},
        {temp.path("missing\\..\\dir"), true, 0}, // ".." goes as the text reads
        {temp.root() + "/dir", true, 0},
        {temp.path("file9.txt") + "\\", false, ERROR_DIRECTORY},
        {temp.path("nothing"), false, ERROR_FILE_NOT_FOUND},
        {temp.path("nothing\\deeper"), false, -1}, // file or path not found
        {"", false, ERROR_PATH_NOT_FOUND},
        {std::string("C:\\a\0b", 6), false, ERROR_INVALID_NAME},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        int error = 0;
        const auto parsed = Namespace::parsePath(c.text, &error);
        EXPECT_EQ(parsed.has_value(), c.parses);
        if (c.parses && parsed) {
            EXPECT_TRUE(Namespace::sameObject(*parsed, dir));
            EXPECT_EQ(Namespace::fileSystemPath(*parsed), temp.path("dir"));
        }
        if (!c.parses && c.error > 0) {
            EXPECT_EQ(error, c.error);
        }
        if (!c.parses && c.error < 0) {
            EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) << error;
        }
    }
    // A file without a trailing separator is fine.
    const auto file = Namespace::parsePath(temp.path("file9.txt"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(Namespace::isFolder(*file));
}

TEST_F(NamespaceWin, ParsePathTakesTheSystemCodePage)
{
    // "café" in the code page the path box holds; skipped where the code page has no "é".
    char acp[16] = {};
    BOOL lossy = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"caf\u00E9", -1, acp, sizeof acp, nullptr, &lossy);
    if (length <= 0 || lossy)
        GTEST_SKIP() << "the system code page has no e-acute";
    temp.mkdir("caf\xC3\xA9");
    const auto parsed = Namespace::parsePath(temp.root() + "\\" + acp);
    ASSERT_TRUE(parsed);
    // Out of the shell layer, names and paths are UTF-8.
    EXPECT_EQ(Namespace::fileSystemPath(*parsed), temp.path("caf\xC3\xA9"));
    EXPECT_EQ(Namespace::displayName(*parsed), "caf\xC3\xA9");
}

TEST_F(NamespaceWin, PathsNamesAndIdentity)
{
    // Round trip; a drive root keeps its separator.
    EXPECT_EQ(Namespace::fileSystemPath(root), temp.root());
    const auto driveRoot = Namespace::parsePath(temp.root().substr(0, 3));
    ASSERT_TRUE(driveRoot);
    EXPECT_EQ(Namespace::fileSystemPath(*driveRoot), temp.root().substr(0, 3));

    // The desktop's own name; its path is the desktop folder.
    EXPECT_FALSE(Namespace::displayName(ItemIdList()).empty());
    wchar_t desktopPath[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktopPath)));
    std::string desktopFolder = narrow(desktopPath);
    if (desktopFolder.size() > 3 && desktopFolder.back() == '\\')
        desktopFolder.pop_back();
    EXPECT_EQ(Namespace::fileSystemPath(ItemIdList()), desktopFolder);
    EXPECT_TRUE(Namespace::isFolder(ItemIdList()));

    // Virtual folders have no path, whatever text the system has for them (Wine gives
    // "::{GUID}" for Internet, Printers and Network).
    for (int csidl : {CSIDL_DRIVES, CSIDL_INTERNET, CSIDL_PRINTERS, CSIDL_NETWORK, CSIDL_BITBUCKET, CSIDL_CONTROLS}) {
        SCOPED_TRACE(csidl);
        const ItemIdList virtualFolder = knownFolder(csidl);
        ASSERT_FALSE(virtualFolder.isDesktop());
        EXPECT_EQ(Namespace::fileSystemPath(virtualFolder), std::nullopt);
        EXPECT_FALSE(Namespace::displayName(virtualFolder).empty());
    }
    EXPECT_TRUE(Namespace::isFolder(knownFolder(CSIDL_DRIVES)));

    // A listed child and a parsed path are different bytes, perhaps, but one object.
    FolderListing listing;
    ASSERT_TRUE(Namespace::list(root, ListWhat::FoldersOnly, listing));
    const auto labels = byLabel(listing);
    std::size_t dirEntry = 0;
    while (listing.label(dirEntry) != "dir")
        ++dirEntry;
    const ItemIdList listed = root.child(ItemKind::Shell, listing.name(dirEntry));
    EXPECT_TRUE(Namespace::sameObject(listed, *Namespace::parsePath(temp.path("dir"))));
    EXPECT_FALSE(Namespace::sameObject(listed, *Namespace::parsePath(temp.path("Folder10"))));
    EXPECT_FALSE(Namespace::sameObject(listed, root));
    EXPECT_FALSE(Namespace::sameObject(ItemIdList(), root));
    EXPECT_EQ(Namespace::displayName(listed), "dir");
}

TEST_F(NamespaceWin, FolderQuestionsAndFoldersThatAreGone)
{
    const ItemIdList dir = *Namespace::parsePath(temp.path("dir"));
    const ItemIdList sub = *Namespace::parsePath(temp.path("dir\\sub"));
    EXPECT_TRUE(Namespace::hasSubFolders(root));
    EXPECT_TRUE(Namespace::hasSubFolders(dir));
    EXPECT_FALSE(Namespace::hasSubFolders(sub));
    EXPECT_TRUE(Namespace::isFolder(sub));
    EXPECT_TRUE(Namespace::hasSubFolders(ItemIdList()));

    // Gone since it was parsed: no folder, nothing to list, and the listing says it failed.
    ASSERT_TRUE(RemoveDirectoryW(widen(temp.path("dir\\sub")).c_str()));
    EXPECT_FALSE(Namespace::isFolder(sub));
    FolderListing listing;
    listing.names = "stale";
    listing.entries.push_back({0, 5, ItemKind::Shell, 0});
    EXPECT_FALSE(Namespace::list(sub, ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), 0u);
    EXPECT_TRUE(listing.names.empty());
    // An empty folder that is there lists fine.
    temp.mkdir("empty");
    EXPECT_TRUE(Namespace::list(*Namespace::parsePath(temp.path("empty")), ListWhat::Everything, listing));
    EXPECT_EQ(listing.size(), 0u);
}

TEST_F(NamespaceWin, DesktopListsTheNamespaceItemsFirst)
{
    const shell::SortedFolder desktop = shell::readSortedFolder(ItemIdList());
    ASSERT_TRUE(desktop.readable);
    ASSERT_GT(desktop.listing.size(), 0u);
    bool sawComputer = false;
    bool pastShellOrdered = false;
    const std::string computerName = Namespace::displayName(knownFolder(CSIDL_DRIVES));
    for (std::uint32_t i : desktop.order) {
        const std::uint8_t flags = desktop.listing.entries[i].flags;
        SCOPED_TRACE(std::string(desktop.listing.label(i)));
        // Each child shows what the shell calls it, never the name it parses by ("::{GUID}").
        EXPECT_EQ(desktop.listing.label(i), shellLabel(ItemIdList().child(ItemKind::Shell, desktop.listing.name(i))));
        EXPECT_NE(desktop.listing.label(i).rfind("::", 0), 0u);
        if (flags & shell::IsShellOrdered) {
            EXPECT_FALSE(pastShellOrdered);
        } else {
            pastShellOrdered = true;
            EXPECT_TRUE(flags & shell::IsFileSystem); // a virtual item never sorts with files
        }
        if (desktop.listing.label(i) == computerName) {
            sawComputer = true;
            EXPECT_TRUE(flags & shell::IsShellOrdered);
            EXPECT_TRUE(flags & shell::IsFolder);
        }
    }
    EXPECT_TRUE(sawComputer) << computerName;
}

TEST_F(NamespaceWin, WorkerThreadsNeedNoSetUpOfTheirOwn)
{
    // The panes read folders on worker threads that never initialised COM.
    bool listed = false;
    std::optional<std::string> path;
    std::thread worker([&] {
        FolderListing listing;
        listed = Namespace::list(root, ListWhat::Everything, listing) && listing.size() == 10;
        path = Namespace::fileSystemPath(*Namespace::parsePath(temp.path("dir")));
    });
    worker.join();
    EXPECT_TRUE(listed);
    EXPECT_EQ(path, temp.path("dir"));
}
