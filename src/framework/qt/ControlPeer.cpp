#include "framework/qt/ControlPeer.h"

#include "framework/qt/ValueTypes.h"

#include <QEvent>
#include <QMouseEvent>

namespace framework::qt {
namespace {

// Lives as a child of the widget: goes with it, and hears of its first show.
class CreationWatch : public QObject
{
public:
    CreationWatch(TControl &control, QWidget *widget)
        : QObject(widget)
        , control_(control)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->testAttribute(Qt::WA_WState_Created)) {
                widget->removeEventFilter(this);
                deleteLater();
                control_.handleCreated();
            }
        }
        return false;
    }

private:
    TControl &control_;
};

TMouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

} // namespace

NativePeer *nativePeerOf(const TControl *control)
{
    return control ? dynamic_cast<NativePeer *>(control->peer()) : nullptr;
}

QWidget *parentContainerOf(const TControl &control)
{
    const NativePeer *parent = nativePeerOf(control.Parent());
    return parent ? parent->container() : nullptr;
}

void reportMouse(TControl &control, MouseAction action, const QMouseEvent &event)
{
    const TPoint at = toTPoint(event.position().toPoint());
    const Qt::MouseButton button = event.button();
    // Buttons the framework does not know (back, forward) are no business of its controls.
    if (action != MouseAction::Move && button != Qt::LeftButton && button != Qt::RightButton
        && button != Qt::MiddleButton)
        return;
    switch (action) {
    case MouseAction::Press: control.nativeMouseDown(buttonOf(button), at); break;
    case MouseAction::Release: control.nativeMouseUp(buttonOf(button), at); break;
    case MouseAction::DoubleClick: control.nativeDoubleClick(buttonOf(button), at); break;
    case MouseAction::Move: control.nativeMouseMove(at); break;
    }
}

void watchCreation(TControl &control, QWidget *widget)
{
    if (widget)
        new CreationWatch(control, widget);
}

void applyFont(QWidget *widget, const TFont &font)
{
    if (!widget)
        return;
    widget->setFont(toQFont(font));
    // The text colour only where it is not the desktop's own.
    if (font.Color != clWindowText) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, toQColor(font.Color));
        palette.setColor(QPalette::Text, toQColor(font.Color));
        widget->setPalette(palette);
    }
}

void applyCursor(QWidget *widget, TCursor cursor)
{
    if (!widget)
        return;
    if (cursor == TCursor::crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(toCursorShape(cursor));
}

QColor colorOf(TColor color)
{
    return toQColor(color);
}

QColor readableTextColorOn(const QColor &background)
{
    // Relative luminance by the sRGB weights, on the 0..255 scale.
    const double luminance = 0.2126 * background.red() + 0.7152 * background.green() + 0.0722 * background.blue();
    return luminance >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace framework::qt
