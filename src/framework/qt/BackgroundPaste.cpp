#include "framework/qt/BackgroundPaste.h"

#include "framework/qt/PasteProgressWindow.h"

#include <QWidget>

namespace framework::qt {

BackgroundPaste::BackgroundPaste(QWidget *window, shell::PasteMode mode, Finished finished)
    : QObject(window)
    , window_(window)
    , mode_(mode)
    , finished_(std::move(finished))
{
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowDelay);
    connect(&showTimer_, &QTimer::timeout, this, [this] { showProgressWindow(); });
}

BackgroundPaste::~BackgroundPaste()
{
    job_.reset(); // cancelled, and told nothing more; its worker stops on its own
    delete progressWindow_.data();
}

BackgroundPaste *BackgroundPaste::start(QWidget *pane, std::vector<std::string> sourcePaths, std::string targetFolder,
                                        shell::PasteMode mode, Finished finished)
{
    QWidget *window = pane->window();
    if (running(window))
        return nullptr;
    auto *paste = new BackgroundPaste(window, mode, std::move(finished));
    PasteJob::Callbacks callbacks;
    callbacks.progressed = [paste](const shell::PasteProgress &progress) {
        paste->latest_ = progress;
        if (paste->progressWindow_)
            paste->progressWindow_->setProgress(progress);
    };
    callbacks.finished = [paste](const shell::PasteOutcome &outcome) { paste->end(outcome); };
    paste->job_ = std::make_unique<PasteJob>(std::move(sourcePaths), std::move(targetFolder), mode, std::move(callbacks));
    paste->showTimer_.start();
    return paste;
}

BackgroundPaste *BackgroundPaste::running(QWidget *window)
{
    for (BackgroundPaste *paste : window->findChildren<BackgroundPaste *>(Qt::FindDirectChildrenOnly)) {
        if (paste->job_ && !paste->job_->finished())
            return paste;
    }
    return nullptr;
}

void BackgroundPaste::cancel()
{
    if (job_)
        job_->cancel();
}

void BackgroundPaste::showProgressWindow()
{
    if (!job_ || job_->finished())
        return;
    progressWindow_ = new PasteProgressWindow(
        mode_, [this] { cancel(); }, window_, [this] { return job_ ? job_->latestProgress().currentName : std::string(); });
    progressWindow_->setProgress(latest_);
    progressWindow_->show();
}

void BackgroundPaste::end(const shell::PasteOutcome &outcome)
{
    showTimer_.stop();
    if (progressWindow_) {
        progressWindow_->hide();
        progressWindow_->deleteLater();
    }
    deleteLater(); // not now: the job is delivering this very call
    if (finished_)
        finished_(outcome);
}

} // namespace framework::qt
