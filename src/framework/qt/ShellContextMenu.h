// The context menu of one namespace item in a pane: Open, Cut, Copy, Paste, Move to Trash,
// Rename, New Folder, Copy Path, Properties.
#pragma once

#include "shell/ItemIdList.h"

#include <QPoint>

#include <functional>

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

class ShellContextMenu
{
public:
    // Shows the menu for item at globalPos and carries out the chosen command.
    static void popup(QWidget *pane, const shell::ItemIdList &item, const QPoint &globalPos,
                      const ShellMenuHost &host);

    // Adds the commands to menu, each enabled as it applies to item; an action's data is its
    // ShellCommand.
    static void fill(QMenu &menu, const shell::ItemIdList &item);

    // Whether a command can be carried out for item now (Paste looks at the clipboard).
    static bool applies(ShellCommand command, const shell::ItemIdList &item);

    // Carries out one command. Failures show in the application's error box; nothing escapes.
    // Paste returns at once and goes on on a thread of its own, with a progress window when it
    // takes a while (BackgroundPaste.h); the pane's refresh and the one box with all problems
    // come when it has ended, and not at all when pane's window has gone meanwhile. pane is the
    // pane that shows the menu; it is never null.
    static void run(ShellCommand command, QWidget *pane, const shell::ItemIdList &item, const ShellMenuHost &host);
};

// The default action of an item that is no folder: open it with the desktop's default
// application (never executed directly).
void openWithDefaultApplication(const shell::ItemIdList &item);

// A dialog with the item's properties (name, kind, location, size, dates, permissions).
void showProperties(QWidget *parent, const shell::ItemIdList &item);

} // namespace framework::qt
