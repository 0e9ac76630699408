// The framework's idea of a click: the left button pressed on a control and released while the
// pointer is still over it. The second press of a double click starts no second click.
#pragma once

class QMouseEvent;
class QWidget;

namespace framework {

class ClickTracker
{
public:
    void press(const QMouseEvent *event);
    // Qt reports the second press of a double click as a double-click event, not as a press.
    void doubleClick() { armed_ = false; }
    // True when this release completes a click on control.
    bool release(const QMouseEvent *event, const QWidget *control);

private:
    bool armed_ = false;
};

} // namespace framework
