// Which of the context menu's commands the panes' keys ask their native view for, and for which
// rows or node: the rule above the backends, on the headless backend.
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "headless/HeadlessBackend.h"
#include "shell/Namespace.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using framework::TItemCommand;
using framework::TKey;
using framework::TShiftState;

namespace {

constexpr TShiftState kNone{};
constexpr TShiftState kCtrl{false, true, false};
constexpr TShiftState kShift{true, false, false};
constexpr TShiftState kCtrlShift{true, true, false};
constexpr TShiftState kAltGr{false, true, true};

shell::ItemIdList idOf(const std::string &path)
{
    return shell::Namespace::parsePath(path).value_or(shell::ItemIdList());
}

// What a key asked of the view: a command on rows, the menu, or nothing.
struct Asked {
    bool taken = false;
    std::optional<TItemCommand> command;
    std::vector<std::string> rows; // by name
    bool menu = false;
    friend bool operator==(const Asked &, const Asked &) = default;
};

void PrintTo(const Asked &asked, std::ostream *out)
{
    *out << (asked.taken ? "taken" : "left to the view");
    if (asked.command)
        *out << ", command " << static_cast<int>(*asked.command) << " on " << testing::PrintToString(asked.rows);
    if (asked.menu)
        *out << ", the menu";
}

class PaneKeyRules : public ::testing::Test
{
protected:
    PaneKeyRules()
    {
        files.mkdir("Folder");
        files.write("a.txt");
        files.write("b.txt");
        list = new framework::TShellListView(&form);
        list->rows().setReadWait(60000);
        list->setFolder(idOf(files.root()));
    }

    int row(const std::string &name) const
    {
        return list->rows().rowOfKey(framework::listRowKey(shell::ItemKind::FileSystem, name));
    }
    Asked press(const std::vector<std::string> &selected, TKey key, TShiftState shift)
    {
        auto &peer = headless::peerOf<headless::ShellListPeer>(list);
        std::vector<int> rows;
        for (const std::string &name : selected)
            rows.push_back(row(name));
        peer.setSelection(rows, rows.empty() ? -1 : rows.back());
        peer.commands.clear();
        peer.menusShown = 0;
        Asked asked;
        asked.taken = list->nativeKey(key, shift);
        if (!peer.commands.empty()) {
            asked.command = peer.commands.back().command;
            for (const int r : peer.commands.back().rows)
                asked.rows.emplace_back(list->rows().rawName(r));
        }
        asked.menu = peer.menusShown > 0;
        return asked;
    }

    testsupport::TempTree files;
    framework::TForm form;
    framework::TShellListView *list = nullptr;
};

TEST_F(PaneKeyRules, TheListsKeysAskForTheMenusCommandsOnEverySelectedRow)
{
    const std::vector<std::string> two = {"a.txt", "b.txt"};
    const struct {
        const char *what;
        std::vector<std::string> selected;
        TKey key;
        TShiftState shift;
        Asked asked;
    } cases[] = {
        {"Ctrl+C copies every selected row", two, TKey::C, kCtrl, {true, TItemCommand::Copy, two, false}},
        {"Ctrl+X cuts them", two, TKey::X, kCtrl, {true, TItemCommand::Cut, two, false}},
        {"Delete moves them to the trash", two, TKey::Delete, kNone, {true, TItemCommand::MoveToTrash, two, false}},
        {"Ctrl+V with files selected pastes into the list's folder", two, TKey::V, kCtrl,
         {true, TItemCommand::Paste, {}, false}},
        {"Ctrl+V with nothing selected too", {}, TKey::V, kCtrl, {true, TItemCommand::Paste, {}, false}},
        {"Ctrl+V on the one selected folder row pastes into it", {"Folder"}, TKey::V, kCtrl,
         {true, TItemCommand::Paste, {"Folder"}, false}},
        {"Ctrl+V on a folder row among others pastes into the list's folder", {"Folder", "a.txt"}, TKey::V, kCtrl,
         {true, TItemCommand::Paste, {}, false}},
        // Taken, so that the view puts no row's name on the clipboard over files copied before.
        {"Ctrl+C with nothing selected asks for nothing", {}, TKey::C, kCtrl, {true, {}, {}, false}},
        {"Delete with nothing selected asks for nothing", {}, TKey::Delete, kNone, {true, {}, {}, false}},
        {"Shift+F10 calls up the menu", two, TKey::F10, kShift, {true, {}, {}, true}},
        {"the Menu key calls up the menu", two, TKey::Menu, kNone, {true, {}, {}, true}},
        {"Shift+Delete deletes nothing for good", two, TKey::Delete, kShift, {false, {}, {}, false}},
        {"Ctrl+Shift+C is no copy", two, TKey::C, kCtrlShift, {false, {}, {}, false}},
        {"AltGr+C types a character", two, TKey::C, kAltGr, {false, {}, {}, false}},
        {"C alone types a character", two, TKey::C, kNone, {false, {}, {}, false}},
        {"F10 alone is the native view's", two, TKey::F10, kNone, {false, {}, {}, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(press(c.selected, c.key, c.shift), c.asked);
    }
}

TEST_F(PaneKeyRules, TheTreesKeysAskForTheMenusCommandsOnTheSelectedNode)
{
    auto *tree = new framework::TShellTreeView(&form);
    auto &peer = headless::peerOf<headless::ShellTreePeer>(tree);
    tree->loaded();
    tree->setPath(files.path("Folder"));
    framework::ShellTreeNode *folder = tree->Selected();
    ASSERT_NE(folder, nullptr);
    const struct {
        const char *what;
        TKey key;
        TShiftState shift;
        bool taken;
        std::optional<TItemCommand> command;
        bool menu;
    } cases[] = {
        {"Ctrl+C copies the node", TKey::C, kCtrl, true, TItemCommand::Copy, false},
        {"Ctrl+X cuts it", TKey::X, kCtrl, true, TItemCommand::Cut, false},
        {"Ctrl+V pastes into it", TKey::V, kCtrl, true, TItemCommand::Paste, false},
        {"Delete moves it to the trash", TKey::Delete, kNone, true, TItemCommand::MoveToTrash, false},
        {"Shift+F10 calls up its menu", TKey::F10, kShift, true, {}, true},
        {"the Menu key too", TKey::Menu, kNone, true, {}, true},
        {"Shift+Delete deletes nothing for good", TKey::Delete, kShift, false, {}, false},
        {"AltGr+V types a character", TKey::V, kAltGr, false, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        peer.commands.clear();
        peer.menusShown = 0;
        EXPECT_EQ(tree->nativeKey(c.key, c.shift), c.taken);
        EXPECT_EQ(peer.menusShown > 0, c.menu);
        ASSERT_EQ(peer.commands.size(), c.command ? 1u : 0u);
        if (c.command) {
            EXPECT_EQ(peer.commands.front().command, *c.command);
            EXPECT_EQ(peer.commands.front().node, folder);
        }
    }

    // With no node selected the keys ask for nothing.
    peer.select(nullptr);
    peer.commands.clear();
    EXPECT_TRUE(tree->nativeKey(TKey::Delete, kNone));
    EXPECT_TRUE(peer.commands.empty());
}

} // namespace
