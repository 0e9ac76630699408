// Shift+F10 asks for a context menu from the keyboard, as the Menu key does; Qt makes a
// context-menu event of the Menu key only, so the panes take Shift+F10 themselves.
#pragma once

#include <QKeyEvent>

namespace framework::qt {

inline bool asksForContextMenu(const QKeyEvent &event)
{
    return event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
}

} // namespace framework::qt
