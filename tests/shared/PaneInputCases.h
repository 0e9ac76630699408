// The panes' input, for every backend's tests: which action a key, a right-click or a
// double-click leads to in the file list or the folder tree, and which items it is for. Each
// backend's test feeds the input its own native way (the headless one calls the panes' entry
// points) and sees the action through framework::setPaneActionWatcher, which carries it no
// further, so no case depends on the one before. Besides the case's own expectations, every
// runner checks that no input opened a name editor or changed the list's folder by itself (the
// native view's own handling of a key or click).
//
// Every case starts from kPaneInputTree in a temporary folder: the list shows its root, the tree
// has the root's node expanded. Items are named relative to the root; "." is the root itself
// (the list's own folder).
#pragma once

#include "framework/PaneInput.h"
#include "framework/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace sharedcases {

// Folders end in '/'.
inline const std::vector<std::string> kPaneInputTree = {
    "Folder/", "Folder/Inner/", "Other/", "a.txt", "b.txt", "c.txt",
};

enum class PaneGesture { Key, RightClick, DoubleClick };

struct PaneInputCase {
    const char *what;
    framework::TPaneKind pane;
    // Before: in the list the selected rows, the last of them current; in the tree the one
    // selected node (none: no node selected).
    std::vector<std::string> selected;
    PaneGesture gesture;
    framework::TKey key;          // for a key
    framework::TShiftState shift; // for a key
    std::string on;               // for the pointer: the item under it; empty: below every item
    // After: what the input does (None: nothing), for which items, and the selection then
    // (nothing: as before).
    framework::TPaneAction action;
    std::vector<std::string> target;
    std::optional<std::vector<std::string>> selectedAfter;
    // A menu shows on this item's name: beside it from the keyboard, at the pointer on it.
    std::string menuOn;
    // The native view sees no key (headless only: a real view's own handling is not observed).
    bool taken;
};

// While it lives, records each action the panes decide (the last one, and how many) and carries
// none of them out.
class PaneActionRecorder
{
public:
    PaneActionRecorder()
    {
        framework::setPaneActionWatcher([this](const framework::PaneActionSeen &seen) {
            ++count;
            action = seen.action;
            items = seen.items;
            menuAt = seen.menuAt;
            return true;
        });
    }
    ~PaneActionRecorder() { framework::setPaneActionWatcher(nullptr); }
    PaneActionRecorder(const PaneActionRecorder &) = delete;
    PaneActionRecorder &operator=(const PaneActionRecorder &) = delete;

    void forget()
    {
        action = framework::TPaneAction::None;
        items.clear();
        menuAt = {};
        count = 0;
    }

    framework::TPaneAction action = framework::TPaneAction::None;
    std::vector<shell::ItemIdList> items;
    framework::TPoint menuAt;
    int count = 0;
};

inline const std::vector<PaneInputCase> &paneInputCases()
{
    using framework::TKey;
    using framework::TPaneAction;
    using framework::TPaneKind;
    using framework::TShiftState;
    constexpr TShiftState none{};
    constexpr TShiftState ctrl{false, true, false};
    constexpr TShiftState shift{true, false, false};
    constexpr TShiftState alt{false, false, true};
    constexpr TShiftState ctrlShift{true, true, false};
    constexpr TShiftState altGr{false, true, true};
    const auto key = PaneGesture::Key;
    const std::vector<std::string> ab = {"a.txt", "b.txt"};
    const std::vector<std::string> folder = {"Folder"};
    static const std::vector<PaneInputCase> cases = {
        // The list's keys.
        {"list: Ctrl+C copies every selected row", TPaneKind::List, ab, key, TKey::C, ctrl, "", TPaneAction::Copy, ab, {}, "", true},
        {"list: Ctrl+X cuts them", TPaneKind::List, ab, key, TKey::X, ctrl, "", TPaneAction::Cut, ab, {}, "", true},
        {"list: Delete moves them to the trash", TPaneKind::List, ab, key, TKey::Delete, none, "", TPaneAction::MoveToTrash, ab, {}, "", true},
        {"list: Shift+Delete deletes nothing for good", TPaneKind::List, ab, key, TKey::Delete, shift, "", TPaneAction::None, {}, {}, "", false},
        {"list: Ctrl+V with files selected pastes into the list's folder", TPaneKind::List, ab, key, TKey::V, ctrl, "", TPaneAction::Paste, {"."}, {}, "", true},
        {"list: Ctrl+V with nothing selected too", TPaneKind::List, {}, key, TKey::V, ctrl, "", TPaneAction::Paste, {"."}, {}, "", true},
        {"list: Ctrl+V on the one selected folder row pastes into it", TPaneKind::List, folder, key, TKey::V, ctrl, "", TPaneAction::Paste, folder, {}, "", true},
        {"list: Ctrl+V on a folder row among others pastes into the list's folder", TPaneKind::List, {"Folder", "a.txt"}, key, TKey::V, ctrl, "", TPaneAction::Paste, {"."}, {}, "", true},
        // Taken, so that the view puts no row's name on the clipboard over files copied before.
        {"list: Ctrl+C with nothing selected does nothing", TPaneKind::List, {}, key, TKey::C, ctrl, "", TPaneAction::None, {}, {}, "", true},
        {"list: Delete with nothing selected does nothing", TPaneKind::List, {}, key, TKey::Delete, none, "", TPaneAction::None, {}, {}, "", true},
        {"list: Ctrl+Shift+C is no copy", TPaneKind::List, ab, key, TKey::C, ctrlShift, "", TPaneAction::None, {}, {}, "", false},
        {"list: AltGr+C types a character", TPaneKind::List, ab, key, TKey::C, altGr, "", TPaneAction::None, {}, {}, "", false},
        {"list: C alone types a character", TPaneKind::List, ab, key, TKey::C, none, "", TPaneAction::None, {}, {}, "", false},
        {"list: Shift+F10 gives the selected rows' menu beside the current row", TPaneKind::List, ab, key, TKey::F10, shift, "", TPaneAction::Menu, ab, ab, "b.txt", true},
        {"list: the Menu key too", TPaneKind::List, {"c.txt", "a.txt"}, key, TKey::Menu, none, "", TPaneAction::Menu, {"a.txt", "c.txt"}, std::vector<std::string>{"a.txt", "c.txt"}, "a.txt", true},
        {"list: no menu with nothing selected", TPaneKind::List, {}, key, TKey::Menu, none, "", TPaneAction::None, {}, std::vector<std::string>{}, "", true},
        {"list: F10 alone is the view's", TPaneKind::List, ab, key, TKey::F10, none, "", TPaneAction::None, {}, {}, "", false},
        {"list: Shift+F2 renames nothing, and no view edits on its own", TPaneKind::List, {"b.txt"}, key, TKey::F2, shift, "", TPaneAction::None, {}, {}, "", true},
        {"list: Enter with nothing selected opens nothing", TPaneKind::List, {}, key, TKey::Enter, none, "", TPaneAction::None, {}, {}, "", true},
        {"list: F2 renames the current row", TPaneKind::List, {"a.txt", "b.txt"}, key, TKey::F2, none, "", TPaneAction::Rename, {"b.txt"}, {}, "", true},
        {"list: Enter opens the current row", TPaneKind::List, folder, key, TKey::Enter, none, "", TPaneAction::Open, folder, {}, "", true},
        {"list: Alt+Enter shows the current row's properties", TPaneKind::List, {"a.txt"}, key, TKey::Enter, alt, "", TPaneAction::Properties, {"a.txt"}, {}, "", true},
        {"list: Backspace opens the parent of the list's folder", TPaneKind::List, {"a.txt"}, key, TKey::Backspace, none, "", TPaneAction::OpenParent, {"."}, {}, "", true},
        {"list: F5 reads the list's folder again", TPaneKind::List, {"a.txt"}, key, TKey::F5, none, "", TPaneAction::Refresh, {"."}, {}, "", true},
        // The pointer in the list.
        {"list: a right-click on a row not selected selects it alone, for its menu", TPaneKind::List, ab, PaneGesture::RightClick, TKey::Other, none, "c.txt", TPaneAction::Menu, {"c.txt"}, std::vector<std::string>{"c.txt"}, "c.txt", false},
        {"list: a right-click on a selected row gives every selected row's menu", TPaneKind::List, {"a.txt", "b.txt", "c.txt"}, PaneGesture::RightClick, TKey::Other, none, "b.txt", TPaneAction::Menu, {"a.txt", "b.txt", "c.txt"}, std::vector<std::string>{"a.txt", "b.txt", "c.txt"}, "b.txt", false},
        {"list: a right-click below the rows clears the selection and gives no menu", TPaneKind::List, ab, PaneGesture::RightClick, TKey::Other, none, "", TPaneAction::None, {}, std::vector<std::string>{}, "", false},
        {"list: a double-click opens the row", TPaneKind::List, {}, PaneGesture::DoubleClick, TKey::Other, none, "Other", TPaneAction::Open, {"Other"}, {}, "", false},
        // The tree's keys, on the selected node.
        {"tree: F2 renames the selected node", TPaneKind::Tree, folder, key, TKey::F2, none, "", TPaneAction::Rename, folder, {}, "", true},
        {"tree: Ctrl+C copies it", TPaneKind::Tree, folder, key, TKey::C, ctrl, "", TPaneAction::Copy, folder, {}, "", true},
        {"tree: Ctrl+X cuts it", TPaneKind::Tree, folder, key, TKey::X, ctrl, "", TPaneAction::Cut, folder, {}, "", true},
        {"tree: Ctrl+V pastes into it", TPaneKind::Tree, folder, key, TKey::V, ctrl, "", TPaneAction::Paste, folder, {}, "", true},
        {"tree: Delete moves it to the trash", TPaneKind::Tree, folder, key, TKey::Delete, none, "", TPaneAction::MoveToTrash, folder, {}, "", true},
        {"tree: Shift+Delete deletes nothing for good", TPaneKind::Tree, folder, key, TKey::Delete, shift, "", TPaneAction::None, {}, {}, "", false},
        {"tree: AltGr+V types a character", TPaneKind::Tree, folder, key, TKey::V, altGr, "", TPaneAction::None, {}, {}, "", false},
        {"tree: Ctrl+F2 renames nothing, and no view edits on its own", TPaneKind::Tree, folder, key, TKey::F2, ctrl, "", TPaneAction::None, {}, {}, "", true},
        {"tree: with no node selected the keys do nothing", TPaneKind::Tree, {}, key, TKey::Delete, none, "", TPaneAction::None, {}, {}, "", true},
        {"tree: Shift+F10 gives its menu beside it", TPaneKind::Tree, folder, key, TKey::F10, shift, "", TPaneAction::Menu, folder, folder, "Folder", true},
        {"tree: the Menu key too", TPaneKind::Tree, folder, key, TKey::Menu, none, "", TPaneAction::Menu, folder, folder, "Folder", true},
        // The pointer in the tree.
        {"tree: a right-click below the nodes gives the selected node's menu", TPaneKind::Tree, folder, PaneGesture::RightClick, TKey::Other, none, "", TPaneAction::Menu, folder, folder, "", false},
        {"tree: a right-click gives the menu of the node under the pointer; the selection stays", TPaneKind::Tree, folder, PaneGesture::RightClick, TKey::Other, none, "Other", TPaneAction::Menu, {"Other"}, folder, "Other", false},
    };
    return cases;
}

} // namespace sharedcases
