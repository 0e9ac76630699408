// The Win32 backend's one map from the system's keys to the framework's (TKey, TShiftState).
#pragma once

#include "framework/Types.h"

#include <windows.h>

namespace framework::win32 {

// A virtual-key code of WM_KEYDOWN or WM_SYSKEYDOWN as the framework's rules know it. VK_APPS
// (the Menu key) stays Other: the system reports it as WM_CONTEXTMENU when it is released, and
// that message is where the panes take it.
TKey keyOf(WPARAM virtualKey);

// The shift keys held while the message now handled was sent.
TShiftState shiftNow();

} // namespace framework::win32
