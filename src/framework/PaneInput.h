// The panes' one input rule, for the tree and the list on every system: what a key does in a
// pane, which item an action is for, and where a menu called up from the keyboard shows. A
// backend maps a native key to a framework key (its Keys.h), hit-tests a right-click at the
// click's own position, reports where an item shows on screen, and decides nothing else.
//
// Keys (no name being edited; a key whose rule is "none" is left to the native view):
//   both panes  F2 renames (plain only; with a modifier it is taken and does nothing, so that
//               no native view starts an edit of its own); Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes (Ctrl alone,
//               so AltGr+C still types); Delete moves to the trash (plain only: Shift+Delete
//               deletes nothing for good); Shift+F10 and the Menu key call up the context menu.
//   the list    Enter opens, Alt+Enter shows the properties, Backspace opens the parent, F5
//               reads the folder again; Enter and Backspace are taken without AutoNavigate too,
//               and then do nothing.
// Targets: in the list, the action row (TShellListView::actionRow) for Enter, Alt+Enter and F2,
// every selected row for the commands and the menu, the one selected folder row or else the
// list's own folder for Ctrl+V; in the tree, the selected node. A right-click is for the item
// under the pointer: in the list it first becomes the one selected row when it was not selected,
// in the tree the selection stays. On no item: in the list the selection is cleared and no menu
// shows (as a click there clears it); in the tree the menu is the selected node's.
#pragma once

#include "framework/Types.h"
#include "shell/ItemIdList.h"

#include <functional>
#include <vector>

namespace framework {

class TWinControl;

enum class TPaneKind { List, Tree };

enum class TPaneAction { None, Open, OpenParent, Refresh, Rename, Properties, Copy, Cut, Paste, MoveToTrash, Menu };

struct PaneKeyRule {
    bool taken = false;                     // the native view does not see the key
    TPaneAction action = TPaneAction::None; // what the pane does (None: nothing)
    friend bool operator==(const PaneKeyRule &, const PaneKeyRule &) = default;
};

// What key with shift does in pane (see above).
PaneKeyRule paneKeyRule(TPaneKind pane, TKey key, TShiftState shift, bool autoNavigate);

// The menu's command a key's action carries out; only for Copy, Cut, Paste and MoveToTrash.
TItemCommand itemCommandOf(TPaneAction action);

// Where a menu called up from the keyboard shows, given where its item shows on screen: inside
// the item's name, a little in from its left edge (as far in as half the item's height, which
// follows the display's scale), halfway down. An empty rectangle gives its own corner.
TPoint keyboardMenuPoint(const TRect &itemOnScreen);

// An action an input decided, with what it is for, as a test sees it before it is carried out.
struct PaneActionSeen {
    const TWinControl *pane = nullptr;
    TPaneAction action = TPaneAction::None;
    std::vector<shell::ItemIdList> items; // for Paste: the folder pasted into
    TPoint menuAt;                        // Menu: where it shows, in screen coordinates
};
// Tests: called with every action a pane's input decides, before it is carried out; an answer of
// true carries it no further. Empty (the default): every action is carried out.
using PaneActionWatcher = std::function<bool(const PaneActionSeen &)>;
void setPaneActionWatcher(PaneActionWatcher watcher);
// Whether the watcher keeps the action from being carried out (false without one).
bool paneActionWatched(const PaneActionSeen &seen);

} // namespace framework
