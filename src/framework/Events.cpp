#include "framework/Events.h"

#include "framework/TApplication.h"
#include "framework/TControl.h"

namespace framework {

void runGuarded(const std::function<void()> &work) noexcept
{
    try {
        work();
    } catch (...) {
        if (TApplication *application = TApplication::instance())
            application->handleCurrentException();
    }
}

void dispatchEvent(const TControl *control, const std::function<void()> &handler)
{
    if (!control || !control->HandleAllocated()) {
        handler();
        return;
    }
    runGuarded(handler);
}

void fire(const TNotifyEvent &event, TControl *sender)
{
    if (event)
        dispatchEvent(sender, [&] { event(sender); });
}

} // namespace framework
