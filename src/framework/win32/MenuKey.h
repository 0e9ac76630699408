// Shift+F10 asks a pane for its context menu from the keyboard. Wine's list and tree views and
// its DefWindowProc leave it alone (only the Menu key makes a WM_CONTEXTMENU there), so the panes
// take it themselves. The press is kept from the system (F10 alone would enter the window's menu
// mode), and the menu comes with the release, when none of the key's messages is left in the
// queue for the menu's own loop to take.
#pragma once

#include <windows.h>

#include <functional>

namespace framework::win32 {

class MenuKey
{
public:
    enum class Seen { Other, Swallow, AskForMenu };

    // A key message for the pane's window: Other for one that is no part of Shift+F10, Swallow
    // for its press (and repeats), AskForMenu for its release after such a press.
    Seen take(UINT message, WPARAM key);
    // The same for a pane's window procedure: true when the message was Shift+F10's and is done
    // with (showMenu has run on its release), so the pane answers it with 0 and goes no further.
    bool handled(UINT message, WPARAM key, const std::function<void()> &showMenu);

private:
    bool pressed_ = false;
};

} // namespace framework::win32
