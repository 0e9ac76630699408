// Event types and the one place where a control's event reaches its handler.
#pragma once

#include <functional>

namespace framework {

class TControl;
class TObject;

using TNotifyEvent = std::function<void(TObject *Sender)>;

// Runs an event's handler the way the framework delivers events. For a control that has its
// native window the event comes through the window's message handling, so an error raised in
// the handler is caught here and shown in the application's error box. Before the control has
// its window the handler is called directly and the error travels on to the code that caused
// the event. Never lets an error escape into a toolkit's event loop or a window procedure from a
// control with a window.
void dispatchEvent(const TControl *control, const std::function<void()> &handler);

// Calls a notify event if one is bound, through dispatchEvent, with sender as the Sender.
void fire(const TNotifyEvent &event, TControl *sender);

// For backends: runs work that a native event started (a key, a click, a timer) so that no
// error escapes: whatever it raises is shown in the application's error box.
void runGuarded(const std::function<void()> &work) noexcept;

} // namespace framework
