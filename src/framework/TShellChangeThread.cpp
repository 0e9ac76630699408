#include "framework/TShellChangeThread.h"

#include "shell/FolderWatch.h"

namespace framework {

TShellChangeThread::TShellChangeThread(std::string folderPath, QObject *parent)
    : QThread(parent)
    , folderPath_(std::move(folderPath))
    , watch_(std::make_unique<shell::FolderWatch>(folderPath_))
{
    // The watch is set up here, on the GUI thread, so that no change made after the
    // constructor returns can be missed.
    setObjectName(QStringLiteral("TShellChangeThread"));
}

TShellChangeThread::~TShellChangeThread()
{
    stop();
    wait();
}

void TShellChangeThread::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    handledOrStopped_.notify_all();
    watch_->wake();
}

void TShellChangeThread::changeHandled()
{
    {
        std::lock_guard lock(mutex_);
        awaitingHandled_ = false;
    }
    handledOrStopped_.notify_all();
}

bool TShellChangeThread::isWatching() const
{
    return watch_->isWatching();
}

void TShellChangeThread::run()
{
    for (;;) {
        if (watch_->waitForChange() == shell::FolderWatch::Outcome::Woken)
            return; // only stop() wakes the watch
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            awaitingHandled_ = true;
        }
        emit changed();
        std::unique_lock lock(mutex_);
        handledOrStopped_.wait(lock, [this] { return !awaitingHandled_ || stopping_; });
        if (stopping_)
            return;
    }
}

} // namespace framework
