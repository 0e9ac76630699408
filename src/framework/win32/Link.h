// What assistive technology reads of a link's window (a label or an image that the user
// activates to go somewhere): the system's standard accessible object of the window, except that
// it is a link (ROLE_SYSTEM_LINK, states linked and focusable) whose default action "Jump"
// activates it as a click does, named and described by the control's own accessible name and
// description where it has them.
// Each answer asks the window's peer afresh: once the window has gone, or the control is no
// longer a link, the object answers as the standard one would.
#pragma once

#include <windows.h>

namespace framework::win32 {

// The message the object's default action posts to the link's window; the window's peer
// activates the control on it (TControl::nativeActivate), after the client's call has returned.
UINT linkActivationMessage();

// The answer to WM_GETOBJECT for OBJID_CLIENT (wParam as received) of a link's window; 0 when no
// object could be made, so that the window's default handling answers.
LRESULT linkAccessibleObject(HWND window, WPARAM wParam);

} // namespace framework::win32
