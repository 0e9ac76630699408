// Helpers of the Qt backend's widget tests: recorded error boxes, synthesized mouse input, and a
// checker that watches a Qt item model for broken promises while a test works with it.
#pragma once

#include "framework/TApplication.h"
#include "framework/Types.h"
#include "framework/qt/ControlWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <string>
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
            [this](const std::string &caption, const std::string &text) { boxes.emplace_back(caption, text); });
    }
    ~ErrorBoxRecorder() { framework::TApplication::instance()->setErrorBoxPresenter(nullptr); }
    ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
    ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) = delete;

    // The texts alone, in the order shown.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const auto &box : boxes)
            result.push_back(box.second);
        return result;
    }

    std::vector<std::pair<std::string, std::string>> boxes; // caption, text
};

// Checks a model on every change it signals (QAbstractItemModelTester) and fails the test, at
// the end of its scope, for every broken promise it saw.
class ModelChecker
{
public:
    explicit ModelChecker(QAbstractItemModel *model)
    {
        current() = this;
        previous_ = qInstallMessageHandler(&ModelChecker::record);
        tester_ = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecker()
    {
        tester_.reset();
        qInstallMessageHandler(previous_);
        current() = nullptr;
        EXPECT_TRUE(failures_.empty()) << failures_.size() << " broken promises of the model, the first: "
                                       << (failures_.empty() ? std::string() : failures_.front());
    }
    ModelChecker(const ModelChecker &) = delete;
    ModelChecker &operator=(const ModelChecker &) = delete;

private:
    static ModelChecker *&current()
    {
        static ModelChecker *checker = nullptr;
        return checker;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (ModelChecker *checker = current(); checker && context.category && QByteArray(context.category) == "qt.modeltest")
            checker->failures_.push_back(message.toStdString());
        else if (checker && checker->previous_)
            checker->previous_(type, context, message);
    }

    std::unique_ptr<QAbstractItemModelTester> tester_;
    QtMessageHandler previous_ = nullptr;
    std::vector<std::string> failures_;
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

inline QRect toQRect(const framework::TRect &r)
{
    return {r.Left, r.Top, r.Width, r.Height};
}

} // namespace frameworktest
