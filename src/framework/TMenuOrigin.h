// How the user asked for a pane's context menu: with the pointer (a right-click; the backend
// hit-tests the click's own position and names the item there) or from the keyboard (Shift+F10,
// the Menu key). Which item the menu is for, and where a menu from the keyboard shows, is the
// panes' input rule (PaneInput.h; TShellListView::menuRow, TShellTreeView::menuNode), the same on
// every backend.
#pragma once

namespace framework {

enum class TMenuOrigin { Pointer, Keyboard };

} // namespace framework
