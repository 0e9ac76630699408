// The context menu of one namespace item in a pane: Open, Cut, Copy, Paste, Move to Trash,
// Rename, New Folder, Copy Path, Properties.
#pragma once

#include "shell/ItemIdList.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace framework {

// What the pane that shows the menu does for it.
struct ShellMenuHost {
    std::function<void()> startRename;                     // begin editing the item's name in place
    std::function<void()> refresh;                         // bring the pane's content up to date
    std::function<void(const shell::ItemIdList &)> openFolder; // a folder opens in the pane
};

class ShellContextMenu
{
public:
    // Shows the menu for item at globalPos and carries out the chosen command.
    static void popup(QWidget *pane, const shell::ItemIdList &item, const QPoint &globalPos,
                      const ShellMenuHost &host);
};

// The default action of an item that is no folder: open it with the desktop's default
// application (never executed directly).
void openWithDefaultApplication(const shell::ItemIdList &item);

// A dialog with the item's properties (name, kind, location, size, dates, permissions).
void showProperties(QWidget *parent, const shell::ItemIdList &item);

} // namespace framework
