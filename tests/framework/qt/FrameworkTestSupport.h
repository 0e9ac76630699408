// Helpers of the framework's widget tests: recorded error boxes and synthesized mouse input.
#pragma once

#include "framework/TApplication.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

namespace frameworktest {

// Records the error boxes shown while it lives instead of showing modal boxes.
class ErrorBoxRecorder
{
public:
    ErrorBoxRecorder()
    {
        framework::TApplication::instance()->setErrorBoxPresenter(
            [this](const QString &caption, const QString &text) { boxes.emplace_back(caption, text); });
    }
    ~ErrorBoxRecorder() { framework::TApplication::instance()->setErrorBoxPresenter(nullptr); }
    ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
    ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) = delete;

    std::vector<std::pair<QString, QString>> boxes; // caption, text
};

// Sends one mouse event to a widget, as its window would deliver it.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, button, button);
}
inline void release(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}
inline void moveHeld(QWidget *w, QPoint pos)
{
    sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}
// A double click as the window system reports it: press, release, double-click, release.
inline void doubleClick(QWidget *w, QPoint pos)
{
    press(w, pos);
    release(w, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    release(w, pos);
}

} // namespace frameworktest
