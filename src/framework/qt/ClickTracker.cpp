#include "framework/ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>

namespace framework {

void ClickTracker::press(const QMouseEvent *event)
{
    armed_ = event->button() == Qt::LeftButton;
}

bool ClickTracker::release(const QMouseEvent *event, const QWidget *control)
{
    const bool click = armed_ && event->button() == Qt::LeftButton
        && control->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        armed_ = false;
    return click;
}

} // namespace framework
