// The commands the system offers for items a pane's user chose, as its context menu lists them.
//
// Linux (ItemCommands_posix.cpp): our own freedesktop set, in this order: Open, | Cut, Copy,
// Paste, | Move to Trash, Rename, | New Folder, Copy Path, | Properties. Cut, Copy, Move to Trash
// and Copy Path take every item together (each must allow it); Open, Paste, Rename, New Folder
// and Properties are for one item and are disabled when there are more. The commands carry out
// here only what is the file system's (Move to Trash, New Folder, opening a file with its
// default application); the clipboard, a paste and the properties window are the desktop's, and
// the pane's caller carries them out by role.
//
// Windows (ItemCommands_win32.cpp): the shell's own menu (IContextMenu, CMF_EXPLORE and
// CMF_CANRENAME) of items of one folder, and every command in it is the shell's, but for two:
// Wine's menus carry no rename command, so where the shell's has none and one item is chosen,
// "Rena&me" goes in after "delete" (or before "properties", or last), disabled until the disk has
// said the item may take a new name; and the shell's "rename" verb has the role Rename (the pane
// edits in place). "open" and "explore" have the role Open.
//
// Questions that need the disk (is it a folder, does it take new items, the desktop folder's
// path) are never asked while the commands are made: their entries come disabled, and
// diskQuestion() asks them on whatever thread the caller runs it; takeAnswers() enables what
// applies. Everything else is known at once.
#pragma once

#include "shell/ItemIdList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell {

// What a command is to a pane's own rules; Other is the system's alone.
enum class CommandRole { Open, Cut, Copy, Paste, MoveToTrash, Rename, NewFolder, CopyPath, Properties, Other };

struct ItemCommandEntry {
    unsigned id = 0;   // 0 for a separator; else unique in its menu
    std::string text;  // UTF-8, with its key letter after '&'
    CommandRole role = CommandRole::Other;
    std::string verb;  // Windows: the shell's language-independent name ("delete"); empty elsewhere
    bool enabled = false;
    bool separator = false;
    bool isDefault = false;
};

// What the caller knows that the commands cannot ask the file system.
struct ItemCommandFacts {
    bool clipboardHoldsFiles = false; // Linux: the desktop's clipboard names files
    bool extended = false;            // Windows: Shift was held as the menu was called up
};

// Which commands turned out to apply once the disk answered.
struct ItemCommandAnswers {
    std::vector<unsigned> enabled;
};

struct CommandOutcome {
    bool ran = false;   // the command was carried out (for some items, at least)
    std::string error;  // every problem, one per line; empty when none
};

class ItemCommands
{
public:
    virtual ~ItemCommands() = default;

    // The commands for items (absolute identifier lists; on Windows children of one folder).
    // owner is the native window a command's own dialogs belong to (Windows' HWND; 0 elsewhere).
    // Null when there are no items or the system offers no commands for them (Wine's desktop).
    static std::unique_ptr<ItemCommands> forItems(const std::vector<ItemIdList> &items, const ItemCommandFacts &facts,
                                                  std::uintptr_t owner = 0);

    const std::vector<ItemCommandEntry> &entries() const { return entries_; }
    const ItemCommandEntry *entry(unsigned id) const;
    const ItemCommandEntry *entryOf(CommandRole role) const;
    const std::vector<ItemIdList> &items() const { return items_; }

    // The question for the entries that wait for the disk; empty when none waits. It holds
    // copies of what it needs, so it may run on any thread, outlive this, and never return.
    virtual std::function<ItemCommandAnswers()> diskQuestion() const = 0;
    // Enables the answered entries (and the native menu's). On the thread that made this.
    virtual void takeAnswers(const ItemCommandAnswers &answers);

    // Windows: the shell's menu (an HMENU) the entries were read from, to be shown as it is;
    // 0 elsewhere.
    virtual std::uintptr_t nativeMenu() const { return 0; }
    // Windows: while the native menu is up its owner hands these messages here, so submenus the
    // shell fills late ("New", "Send To") fill and draw themselves. True when answered.
    virtual bool handleMenuMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                   std::intptr_t &result);

    // Carries out the system's part of a command (the caller has seen that it applies): Linux:
    // Move to Trash, New Folder, and Open on a file; Windows: the shell's command (fromMenu: Ctrl
    // and Shift held change it, as the shell's menu does; screenX/Y is where it was chosen).
    // Nothing for a command that is not the system's, Rename above all (ran false, no error).
    virtual CommandOutcome run(unsigned id, bool fromMenu, int screenX, int screenY) = 0;
    // What a pane's key for role does, without a menu. Linux: as run. Windows: Cut and Copy put
    // the items' files on the clipboard as file managers exchange them (Wine's own "cut" marks
    // nothing), anything else runs the shell's command of that role ("delete" for MoveToTrash).
    virtual CommandOutcome runRole(CommandRole role) = 0;

    // Whether a pane's key for the command of role applies to the items, as far as the entries
    // tell now (once the disk has answered, exactly). Windows: Cut and Copy apply wherever the
    // items have files (runRole tells), whatever the shell's menu offers.
    virtual bool applies(CommandRole role) const;

protected:
    std::vector<ItemCommandEntry> entries_;
    std::vector<ItemIdList> items_;
};

} // namespace shell
