// The panes' context menu as the Win32 backend shows it: the shell's own menu (the HMENU its
// IContextMenu filled, PaneMenu::commands()->nativeMenu()), at the point the pane gives, until
// the user chooses a command or closes it (framework::backend::showCommandMenu).
#pragma once

#include "shell/ItemCommands.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace framework::win32 {

// While a menu is up its owner hands these messages here, so submenus the shell fills late
// ("New", "Send To") fill and draw themselves. True when the menu answered.
bool handleCommandMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);

// What a test's chooser sees in place of the user: the menu, once the disk has answered the
// entries that waited for it, and its entries. The answer is an entry's id, or 0 for none.
struct CommandMenuChoice {
    HMENU menu;
    HWND owner;
    POINT screenAt;
    const std::vector<shell::ItemCommandEntry> &entries;
};
using CommandMenuChooser = std::function<unsigned(const CommandMenuChoice &choice)>;
// Replaces the user's choice with chooser (tests: no modal menu); an empty one restores it.
void setCommandMenuChooser(CommandMenuChooser chooser);

} // namespace framework::win32
