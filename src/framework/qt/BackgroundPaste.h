// A paste of one window run on a thread of its own (framework/PasteJob.h): the window keeps
// answering, a progress window shows when the paste is still under way after kShowDelay, and at
// the end the caller hears the outcome once, on the GUI thread. It belongs to the window: when
// the window goes, a paste still under way is cancelled and abandoned, never waited for (its
// worker may be stuck in a hung file system), and the caller hears nothing. One paste at a time
// per window, a cancelled one counting until it has stopped.
#pragma once

#include "framework/PasteJob.h"
#include "framework/qt/PasteProgressWindow.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace framework::qt {

class BackgroundPaste : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShowDelay{450};

    using Finished = std::function<void(const shell::PasteOutcome &)>;
    // Starts the paste for the window of pane; finished runs when it has ended, after the
    // progress window has gone. Null, and nothing started, when a paste of that window is under
    // way still.
    static BackgroundPaste *start(QWidget *pane, std::vector<std::string> sourcePaths, std::string targetFolder,
                                  shell::PasteMode mode, Finished finished);
    ~BackgroundPaste() override;

    // The paste under way in the window, or null.
    static BackgroundPaste *running(QWidget *window);

    void cancel();
    bool cancelled() const { return job_ && job_->cancelRequested(); }
    // The progress window, null before it shows.
    PasteProgressWindow *progressWindow() const { return progressWindow_; }

private:
    BackgroundPaste(QWidget *window, shell::PasteMode mode, Finished finished);
    void showProgressWindow();
    void end(const shell::PasteOutcome &outcome);

    QWidget *window_;
    shell::PasteMode mode_;
    Finished finished_;
    QTimer showTimer_;
    QPointer<PasteProgressWindow> progressWindow_;
    shell::PasteProgress latest_;
    std::unique_ptr<PasteJob> job_; // last: destroyed first, cancelled while the rest is whole
};

} // namespace framework::qt
