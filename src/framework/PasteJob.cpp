#include "framework/PasteJob.h"

#include "framework/TApplication.h"

#include <exception>
#include <mutex>
#include <thread>

namespace framework {
namespace {

PasteJob::ReportHook &reportHook()
{
    static PasteJob::ReportHook hook;
    return hook;
}

} // namespace

// Shared by the job, its thread and the tasks posted to the GUI thread, so that a task that
// arrives after the job has gone finds the state still there, and the job gone.
struct PasteJob::State final : shell::PasteObserver, std::enable_shared_from_this<PasteJob::State> {
    std::atomic<bool> cancel{false};
    std::chrono::milliseconds interval{};

    std::mutex mutex; // guards latest, postPending and lastPost
    shell::PasteProgress latest;
    bool postPending = false;
    std::chrono::steady_clock::time_point lastPost{};

    // GUI thread only.
    Callbacks callbacks;
    bool ended = false;
    std::thread thread;

    // The paste's thread. One report waits in the GUI thread's queue at most, and the next is
    // posted no sooner than interval after it: a copy's chunks must not flood the window.
    void progressed(const shell::PasteProgress &progress) override
    {
        bool post = false;
        {
            std::lock_guard lock(mutex);
            latest.itemsDone = progress.itemsDone;
            latest.itemsTotal = progress.itemsTotal;
            latest.bytesDone = progress.bytesDone;
            latest.bytesTotal = progress.bytesTotal;
            if (latest.currentName != progress.currentName)
                latest.currentName = progress.currentName;
            const auto now = std::chrono::steady_clock::now();
            if (!postPending && now - lastPost >= interval) {
                postPending = true;
                lastPost = now;
                post = true;
            }
        }
        if (post)
            Application()->post([self = shared_from_this()] { self->deliverProgress(); });
        if (const ReportHook &hook = reportHook())
            hook(progress, cancel);
    }

    void deliverProgress()
    {
        shell::PasteProgress snapshot;
        {
            std::lock_guard lock(mutex);
            postPending = false;
            snapshot = latest;
        }
        if (!ended && callbacks.progressed)
            callbacks.progressed(snapshot);
    }

    void deliverEnd(const shell::PasteOutcome &outcome)
    {
        if (thread.joinable())
            thread.join(); // it has posted this as its last act
        if (ended)
            return;
        ended = true;
        if (callbacks.finished)
            callbacks.finished(outcome);
    }
};

PasteJob::PasteJob(std::vector<std::string> sourcePaths, std::string targetFolder, shell::PasteMode mode,
                   Callbacks callbacks, std::chrono::milliseconds interval)
    : state_(std::make_shared<State>())
{
    state_->interval = interval;
    state_->callbacks = std::move(callbacks);
    state_->thread = std::thread([state = state_, sources = std::move(sourcePaths), target = std::move(targetFolder),
                                  mode] {
        shell::PasteOutcome outcome;
        try {
            outcome = shell::pastePaths(sources, target, mode, {&state->cancel, state.get()});
        } catch (const std::exception &error) {
            // Out of memory, most likely: what was done stays; the box says why the rest was not.
            outcome.errors.push_back(error.what());
        }
        Application()->post([state, outcome = std::move(outcome)] { state->deliverEnd(outcome); });
    });
}

PasteJob::~PasteJob()
{
    state_->cancel = true;
    state_->ended = true;
    if (state_->thread.joinable())
        state_->thread.join();
}

void PasteJob::cancel()
{
    state_->cancel = true;
}

bool PasteJob::cancelRequested() const
{
    return state_->cancel;
}

bool PasteJob::finished() const
{
    return state_->ended;
}

void PasteJob::setReportHookForTests(ReportHook hook)
{
    reportHook() = std::move(hook);
}

std::string joinedPasteErrors(const shell::PasteOutcome &outcome)
{
    std::string text;
    for (const std::string &error : outcome.errors)
        text += (text.empty() ? "" : "\n") + error;
    return text;
}

} // namespace framework
