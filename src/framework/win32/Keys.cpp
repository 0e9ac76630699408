#include "framework/win32/Keys.h"

namespace framework::win32 {

TKey keyOf(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_UP: return TKey::Up;
    case VK_DOWN: return TKey::Down;
    case VK_PRIOR: return TKey::PageUp;
    case VK_NEXT: return TKey::PageDown;
    case VK_HOME: return TKey::Home;
    case VK_END: return TKey::End;
    case VK_LEFT: return TKey::Left;
    case VK_RIGHT: return TKey::Right;
    case VK_BACK: return TKey::Backspace;
    case VK_DELETE: return TKey::Delete;
    case VK_RETURN: return TKey::Enter;
    case VK_ESCAPE: return TKey::Escape;
    case VK_TAB: return TKey::Tab;
    case VK_F2: return TKey::F2;
    case VK_F5: return TKey::F5;
    case VK_F10: return TKey::F10;
    case 'C': return TKey::C;
    case 'V': return TKey::V;
    case 'X': return TKey::X;
    default: return TKey::Other;
    }
}

TShiftState shiftNow()
{
    return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

} // namespace framework::win32
