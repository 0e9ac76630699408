#include "framework/TShellChangeThread.h"

#include "shell/FolderWatch.h"

namespace framework {

TShellChangeThread::TShellChangeThread(std::string folderPath, std::function<void(const FolderChange &)> onChanged)
    : TShellChangeThread(std::make_unique<shell::FolderWatch>(folderPath), folderPath, std::move(onChanged))
{
}

TShellChangeThread::TShellChangeThread(std::unique_ptr<shell::FolderWatch> watch, std::string folderPath,
                                       std::function<void(const FolderChange &)> onChanged)
    : folderPath_(std::move(folderPath))
    , onChanged_(std::move(onChanged))
    , watch_(std::move(watch))
    , thread_([this] { run(); })
{
}

TShellChangeThread::~TShellChangeThread()
{
    stop();
    if (thread_.joinable())
        thread_.join();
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
        const shell::FolderWatch::Outcome outcome = watch_->waitForChange();
        if (outcome == shell::FolderWatch::Outcome::Woken)
            return; // only stop() wakes the watch
        FolderChange change;
        change.contents = outcome == shell::FolderWatch::Outcome::Changed;
        change.renames = watch_->renames();
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            awaitingHandled_ = true;
        }
        answerOnGuiThread(lifetime_.token(), [report = onChanged_, change = std::move(change)] { report(change); });
        std::unique_lock lock(mutex_);
        handledOrStopped_.wait(lock, [this] { return !awaitingHandled_ || stopping_; });
        if (stopping_)
            return;
    }
}

} // namespace framework
