#include "framework/Events.h"

#include "framework/TApplication.h"

#include <QWidget>

namespace framework {

bool HandleAllocated(const QWidget *control)
{
    return control && control->testAttribute(Qt::WA_WState_Created);
}

void dispatchEvent(const QWidget *control, const std::function<void()> &handler)
{
    if (!HandleAllocated(control)) {
        handler();
        return;
    }
    try {
        handler();
    } catch (...) {
        if (auto *app = TApplication::instance())
            app->handleCurrentException();
    }
}

void fire(const TNotifyEvent &event, QWidget *sender)
{
    if (event)
        dispatchEvent(sender, [&] { event(sender); });
}

} // namespace framework
