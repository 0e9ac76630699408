#include "framework/win32/MenuKey.h"

#include "framework/win32/Keys.h"

namespace framework::win32 {

MenuKey::Seen MenuKey::take(UINT message, WPARAM key)
{
    if (key != VK_F10)
        return Seen::Other;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Shift alone: Ctrl+Shift+F10 and Alt+Shift+F10 belong to others.
        const TShiftState shift = shiftNow();
        pressed_ = shift.Shift && !shift.Ctrl && !shift.Alt;
        return pressed_ ? Seen::Swallow : Seen::Other;
    }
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

bool MenuKey::handled(UINT message, WPARAM key, const std::function<void()> &showMenu)
{
    if (message < WM_KEYFIRST || message > WM_KEYLAST)
        return false;
    switch (take(message, key)) {
    case Seen::Other:
        return false;
    case Seen::AskForMenu:
        showMenu();
        return true;
    case Seen::Swallow:
        return true;
    }
    return false;
}

} // namespace framework::win32
