#include "framework/qt/Keys.h"

#include <QKeyEvent>

namespace framework::qt {

TKey keyOf(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Up: return TKey::Up;
    case Qt::Key_Down: return TKey::Down;
    case Qt::Key_PageUp: return TKey::PageUp;
    case Qt::Key_PageDown: return TKey::PageDown;
    case Qt::Key_Home: return TKey::Home;
    case Qt::Key_End: return TKey::End;
    case Qt::Key_Left: return TKey::Left;
    case Qt::Key_Right: return TKey::Right;
    case Qt::Key_Backspace: return TKey::Backspace;
    case Qt::Key_Delete: return TKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TKey::Enter;
    case Qt::Key_Escape: return TKey::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return TKey::Tab;
    case Qt::Key_F2: return TKey::F2;
    case Qt::Key_F5: return TKey::F5;
    case Qt::Key_F10: return TKey::F10;
    case Qt::Key_C: return TKey::C;
    case Qt::Key_V: return TKey::V;
    case Qt::Key_X: return TKey::X;
    // Qt::Key_Menu stays Other: the X11 platform makes a keyboard context-menu event of it
    // before the key press comes, and that event is where the panes take it (TKey::Menu).
    default: return TKey::Other;
    }
}

TShiftState shiftOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

} // namespace framework::qt
