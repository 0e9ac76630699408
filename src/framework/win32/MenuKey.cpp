#include "framework/win32/MenuKey.h"

namespace framework::win32 {

MenuKey::Seen MenuKey::take(UINT message, WPARAM key)
{
    if (key != VK_F10)
        return Seen::Other;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Shift alone: Ctrl+Shift+F10 and Alt+Shift+F10 belong to others.
        pressed_ = GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
        return pressed_ ? Seen::Swallow : Seen::Other;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!pressed_)
            return Seen::Other;
        pressed_ = false;
        return Seen::AskForMenu;
    default:
        return Seen::Other;
    }
}

} // namespace framework::win32
