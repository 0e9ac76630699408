// What every Qt peer has in common: one widget that shows the control, made as a child of the
// parent control's container widget, and the control's common properties mapped onto it.
//
// A Qt parent deletes its child widgets with itself, and a parent control's peer goes before its
// children's controls do: a peer's widget may be gone while the peer lives on, so every call
// checks for it.
#pragma once

#include "framework/Peers.h"
#include "framework/TControl.h"
#include "framework/qt/ValueTypes.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>

class QMouseEvent;

namespace framework::qt {

// The widget side of a peer, whatever its interface: what the backend's helpers and the tests'
// accessors look for.
class NativePeer
{
public:
    virtual ~NativePeer() = default;
    virtual QWidget *widget() const = 0;
    // Where the control's children are placed (a form's client area, a panel itself).
    virtual QWidget *container() const { return widget(); }
};

// The Qt peer of a control, or null.
NativePeer *nativePeerOf(const TControl *control);
// The widget a new child of control's parent goes into; null for a control without a parent.
QWidget *parentContainerOf(const TControl &control);

// Hands the mouse on a widget to its control, in the control's own coordinates.
enum class MouseAction { Press, Release, DoubleClick, Move };
void reportMouse(TControl &control, MouseAction action, const QMouseEvent &event);

// Calls control.handleCreated() the first time the widget shows with its native window in
// place, as every control hears of its handle once.
void watchCreation(TControl &control, QWidget *widget);

// Out of line, so that the template stays small.
void applyFont(QWidget *widget, const TFont &font);
void applyCursor(QWidget *widget, TCursor cursor);
QColor colorOf(TColor color);
// Black on a light background, white on a dark one.
QColor readableTextColorOn(const QColor &background);

template <typename Interface>
class Peer : public Interface, public NativePeer
{
public:
    // Takes the widget over; it is deleted with the peer unless its Qt parent deletes it first.
    Peer(TControl &control, QWidget *widget)
        : control_(control)
        , widget_(widget)
    {
        watchCreation(control, widget);
    }
    ~Peer() override { delete widget_.data(); }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    QWidget *widget() const override { return widget_; }

    bool handleAllocated() const override { return widget_ && widget_->testAttribute(Qt::WA_WState_Created); }
    std::uintptr_t nativeHandle() const override
    {
        return handleAllocated() ? static_cast<std::uintptr_t>(widget_->internalWinId()) : 0;
    }
    void setBounds(const TRect &bounds) override
    {
        if (widget_)
            widget_->setGeometry(bounds.Left, bounds.Top, std::max(0, bounds.Width), std::max(0, bounds.Height));
    }
    void setVisible(bool visible) override
    {
        if (widget_)
            widget_->setVisible(visible);
    }
    void setColor(TColor color) override
    {
        if (!widget_ || !fillsBackground())
            return;
        // The desktop's colour for the background is left to the palette, which follows the
        // desktop's theme when it changes.
        if (isSystemColor(color) && systemColorRole(color) == backgroundRole()
            && !widget_->palette().isBrushSet(QPalette::Active, backgroundRole()))
            return;
        QPalette palette = widget_->palette();
        palette.setColor(backgroundRole(), colorOf(color));
        // A background of a fixed colour keeps the text on it readable whatever the theme's text
        // colour is (a dark theme's light text would vanish on the footer's light blue).
        if (!isSystemColor(color)) {
            const QColor text = readableTextColorOn(colorOf(color));
            palette.setColor(QPalette::WindowText, text);
            palette.setColor(QPalette::Text, text);
        }
        widget_->setPalette(palette);
    }
    void setFont(const TFont &font) override { applyFont(widget_, font); }
    void setCursor(TCursor cursor) override { applyCursor(widget_, cursor); }
    void setAccessibleName(const std::string &name) override
    {
        if (widget_)
            widget_->setAccessibleName(QString::fromStdString(name));
    }
    void setAccessibleDescription(const std::string &description) override
    {
        if (widget_)
            widget_->setAccessibleDescription(QString::fromStdString(description));
    }
    // Only a label or an image is ever made a link (Link.h).
    void setLink(bool) override {}
    void setTabStop(bool on) override
    {
        // A link takes the focus from Tab alone: a click on it goes where it leads, and the
        // focus stays where the user was working.
        if (widget_)
            widget_->setFocusPolicy(!on ? Qt::NoFocus : control_.IsLink() ? Qt::TabFocus : Qt::StrongFocus);
    }
    bool focused() const override { return widget_ && widget_->hasFocus(); }
    void setFocus() override
    {
        if (widget_)
            widget_->setFocus(Qt::OtherFocusReason);
    }

protected:
    // Whether the control paints its own background (a label shows its parent's instead), and
    // the palette role that background takes.
    virtual bool fillsBackground() const { return true; }
    virtual QPalette::ColorRole backgroundRole() const { return widget_ ? widget_->backgroundRole() : QPalette::Window; }

    TControl &control_;
    QPointer<QWidget> widget_;
};

} // namespace framework::qt
