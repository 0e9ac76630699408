// The shell's own context menu (IContextMenu) for items of one folder, as a pane shows it.
//
// The folder of the items makes the menu (GetUIObjectOf), with the commands an explorer pane
// offers (CMF_EXPLORE) and a rename command the pane carries out itself (CMF_CANRENAME): the
// shell's "rename" verb starts editing the name in place (ShellMenuHost::startRename) instead of
// running. Any other command runs through the shell with a normal window, and once it has run
// the pane brings its content up to date (ShellMenuHost::refresh), since a delete, a paste or a
// new folder may have changed what it shows. A command the user cancels in the shell's own
// dialog refreshes nothing.
//
// Wine's menus carry fewer commands than Windows' (no "Send To", no extensions, and no rename
// command: one of ours takes its place for an item that may take a new name), and the desktop
// item gives no menu there; Windows gives the desktop's own.
#pragma once

#include "framework/Types.h"
#include "shell/ItemIdList.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace framework::win32 {

struct ShellMenuHost {
    std::function<void()> startRename; // the "rename" command: edit the name in place
    std::function<void()> refresh;     // after any other command that ran
};

// One command of a menu: its item's identifier, the shell's language-independent verb ("open",
// "rename", "delete", "properties"; empty where the handler names none) and its shown text.
struct ShellMenuCommand {
    UINT id = 0;
    std::wstring verb;
    std::wstring text;
};

// What picks the command: by default the menu pops up at the point and the user chooses. The
// answer is a command's id, or 0 for none.
struct ShellMenuChoice {
    HMENU menu;
    HWND owner;
    POINT screenAt;
    std::vector<ShellMenuCommand> commands; // filled only for a chooser set by setChooser
};
using ShellMenuChooser = std::function<UINT(const ShellMenuChoice &choice)>;

class ShellMenu
{
public:
    // Shows the menu for items (absolute lists, children of one folder) at screenAt and carries
    // out the chosen command. False when the shell offers no menu for them.
    static bool popup(HWND owner, const std::vector<shell::ItemIdList> &items, POINT screenAt,
                      const ShellMenuHost &host);

    // Carries out the command the shell's menu for items offers under verb ("copy", "cut",
    // "delete"), as a choice of it in the menu does, without showing the menu; then
    // host.refresh. False, and nothing done, when the menu offers no command of that verb.
    static bool invokeVerb(HWND owner, const std::vector<shell::ItemIdList> &items, const wchar_t *verb,
                           const ShellMenuHost &host);
    // A pane's key for a command of the menu: Copy and Cut put the items' files on the
    // clipboard (as cut or copied; Wine's own "cut" marks nothing, so a paste could not tell
    // them apart), MoveToTrash runs the shell's "delete" on items and then host.refresh. Paste is
    // the pane's own (ClipboardPaste.h: Wine's "paste" reports success and pastes nothing). False
    // when the shell offers no such command for the items.
    static bool runCommand(HWND owner, TItemCommand command, const std::vector<shell::ItemIdList> &items,
                           const ShellMenuHost &host);

    // While a menu is up its owner hands these messages here, so submenus the shell fills late
    // ("New", "Send To") fill and draw themselves. True when the menu answered.
    static bool handleMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);

    // Replaces the user's choice with chooser (tests: no modal menu); an empty one restores it.
    static void setChooser(ShellMenuChooser chooser);
};

} // namespace framework::win32
