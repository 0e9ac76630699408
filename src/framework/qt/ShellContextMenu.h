// The context menu of the items a pane's user chose: Open, Cut, Copy, Paste, Move to Trash,
// Rename, New Folder, Copy Path, Properties. Cut, Copy, Move to Trash and Copy Path take every
// item together (each must allow it); Open, Paste, Rename, New Folder and Properties are for one
// item and are disabled when there are more. The keys of the panes reach the same commands.
#pragma once

#include "framework/Types.h"
#include "shell/ItemIdList.h"

#include <QPoint>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace framework::qt {

// What the pane that shows the menu does for it.
struct ShellMenuHost {
    std::function<void()> startRename;                     // begin editing the item's name in place
    std::function<void()> refresh;                         // bring the pane's content up to date
    std::function<void(const shell::ItemIdList &)> openFolder; // a folder opens in the pane
};

enum class ShellCommand { Open, Cut, Copy, Paste, MoveToTrash, Rename, NewFolder, CopyPath, Properties };

using ShellItems = std::vector<shell::ItemIdList>;

// The menu's command that a pane's key for command carries out.
ShellCommand shellCommandOf(TItemCommand command);

class ShellContextMenu
{
public:
    // Shows the menu for items at globalPos and carries out the chosen command. No items: no menu.
    static void popup(QWidget *pane, const ShellItems &items, const QPoint &globalPos, const ShellMenuHost &host);
    static void popup(QWidget *pane, const shell::ItemIdList &item, const QPoint &globalPos, const ShellMenuHost &host)
    {
        popup(pane, ShellItems{item}, globalPos, host);
    }

    // Adds the commands to menu, each enabled as it applies to items; an action's data is its
    // ShellCommand.
    static void fill(QMenu &menu, const ShellItems &items);
    static void fill(QMenu &menu, const shell::ItemIdList &item) { fill(menu, ShellItems{item}); }

    // Whether a command can be carried out for items now (Paste looks at the clipboard). Never
    // for no items.
    static bool applies(ShellCommand command, const ShellItems &items);
    static bool applies(ShellCommand command, const shell::ItemIdList &item) { return applies(command, ShellItems{item}); }

    // Carries out one command. Failures show in the application's error box, one box for all the
    // items; nothing escapes. A command on several items that fails for some still carries it
    // out for the others. Paste returns at once and goes on on a thread of its own, with a
    // progress window when it takes a while (BackgroundPaste.h); the pane's refresh and the one
    // box with all problems come when it has ended, and not at all when pane's window has gone
    // meanwhile. pane is the pane that shows the menu; it is never null.
    static void run(ShellCommand command, QWidget *pane, const ShellItems &items, const ShellMenuHost &host);
    static void run(ShellCommand command, QWidget *pane, const shell::ItemIdList &item, const ShellMenuHost &host)
    {
        run(command, pane, ShellItems{item}, host);
    }

    // What a pane's key for the command does: run when it applies, else nothing, as a disabled
    // menu command; except that Paste with files on the clipboard runs wherever it is pressed, so
    // a folder that takes no new items says so in the box.
    static void runFromKey(ShellCommand command, QWidget *pane, const ShellItems &items, const ShellMenuHost &host);
};

// The default action of an item that is no folder: open it with the desktop's default
// application (never executed directly).
void openWithDefaultApplication(const shell::ItemIdList &item);

// A dialog with the item's properties (name, kind, location, size, dates, permissions).
void showProperties(QWidget *parent, const shell::ItemIdList &item);

} // namespace framework::qt
