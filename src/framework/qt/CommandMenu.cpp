#include "framework/PaneCommands.h"
#include "framework/Peers.h"
#include "framework/TControl.h"
#include "framework/qt/ControlWidgets.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QString>

#include <utility>
#include <vector>

namespace framework::backend {

unsigned showCommandMenu(TWinControl &pane, PaneMenu &menu, TPoint screenAt)
{
    QMenu shown(framework::qt::widgetOf(&pane));
    std::vector<std::pair<unsigned, QAction *>> actions;
    for (const shell::ItemCommandEntry &entry : menu.entries()) {
        if (entry.separator) {
            shown.addSeparator();
            continue;
        }
        QAction *action = shown.addAction(QString::fromUtf8(entry.text.data(), static_cast<int>(entry.text.size())));
        action->setData(entry.id);
        action->setEnabled(entry.enabled);
        actions.emplace_back(entry.id, action);
    }
    // The disk's answer comes while the menu is up.
    menu.setChanged([&] {
        for (const auto &[id, action] : actions) {
            if (const shell::ItemCommandEntry *entry = menu.commands()->entry(id))
                action->setEnabled(entry->enabled);
        }
    });
    const QAction *chosen = shown.exec(QPoint(screenAt.X, screenAt.Y));
    menu.setChanged(nullptr);
    return chosen && chosen->isEnabled() ? chosen->data().toUInt() : 0;
}

} // namespace framework::backend
