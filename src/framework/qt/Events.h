// Event types and the one place where a control's event reaches its handler.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace framework {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *Sender)>;

// Whether a control already has its native window. Before the first show it has none.
bool HandleAllocated(const QWidget *control);

// Runs an event's handler the way the framework delivers events. For a control that has its
// native window the event comes through the window's message handling, so an error raised in
// the handler is caught here and shown in the application's error box. Before the control has
// its window the handler is called directly and the error travels on to the code that caused
// the event. Never lets an error escape into Qt's event loop from a control with a window.
void dispatchEvent(const QWidget *control, const std::function<void()> &handler);

// Calls a notify event if one is bound, through dispatchEvent.
void fire(const TNotifyEvent &event, QWidget *sender);

} // namespace framework
