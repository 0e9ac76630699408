#include "framework/PasteJob.h"

#include "framework/Lifetime.h"
#include "framework/TaskRunner.h"
#include "shell/PasteInChild.h"

#include <exception>
#include <mutex>

namespace framework {
namespace {

std::mutex hookMutex;

PasteJob::ReportHook &reportHook()
{
    static PasteJob::ReportHook hook;
    return hook;
}

std::atomic<int> workersRunning{0};

// Counts a paste's work from its posting until it has run or the runner has dropped it.
struct CountedWorker {
    CountedWorker() { ++workersRunning; }
    ~CountedWorker() { --workersRunning; }
    CountedWorker(const CountedWorker &) = delete;
    CountedWorker &operator=(const CountedWorker &) = delete;
};

} // namespace

// Shared by the job, its worker and the answers posted to the GUI thread: an abandoned worker
// may use it long after the job has gone.
struct PasteJob::State final : shell::PasteObserver, std::enable_shared_from_this<PasteJob::State> {
    std::atomic<bool> cancel{false};
    std::chrono::milliseconds interval{};
    ReportHook hook; // the tests' hook as it was when the job started
    Lifetime::Token token; // the job's: answers run only while it lives

    mutable std::mutex mutex; // guards latest, postPending and lastPost
    shell::PasteProgress latest;
    bool postPending = false;
    std::chrono::steady_clock::time_point lastPost{};

    // GUI thread only.
    Callbacks callbacks;
    bool ended = false;

    // The paste's worker. One report waits in the GUI thread's queue at most, and the next is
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
            answerOnGuiThread(token, [self = shared_from_this()] { self->deliverProgress(); });
        if (hook)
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
        if (ended)
            return;
        ended = true;
        if (callbacks.finished)
            callbacks.finished(outcome);
    }
};

// What the job owns of its worker: the answers' lifetime and the runner, neither of which waits.
struct PasteJob::Worker {
    Lifetime lifetime;
    TaskRunner runner;
};

PasteJob::PasteJob(std::vector<std::string> sourcePaths, std::string targetFolder, shell::PasteMode mode,
                   Callbacks callbacks, std::chrono::milliseconds interval)
    : state_(std::make_shared<State>())
    , worker_(std::make_unique<Worker>())
{
    state_->interval = interval;
    state_->callbacks = std::move(callbacks);
    state_->token = worker_->lifetime.token();
    {
        const std::lock_guard lock(hookMutex);
        state_->hook = reportHook();
    }
    worker_->runner.post([state = state_, sources = std::move(sourcePaths), target = std::move(targetFolder), mode,
                          counted = std::make_shared<CountedWorker>()] {
        shell::PasteOutcome outcome;
        try {
            outcome = shell::pastePathsInChild(sources, target, mode, {&state->cancel, state.get()},
                                               static_cast<bool>(state->hook));
        } catch (const std::exception &error) {
            // Out of memory, most likely: what was done stays; the box says why the rest was not.
            outcome.errors.push_back(error.what());
        }
        answerOnGuiThread(state->token, [state, outcome = std::move(outcome)] { state->deliverEnd(outcome); });
    });
}

PasteJob::~PasteJob()
{
    state_->cancel = true;
    state_->ended = true;
}

void PasteJob::cancel()
{
    state_->cancel = true;
}

bool PasteJob::cancelRequested() const
{
    return state_->cancel;
}

shell::PasteProgress PasteJob::latestProgress() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->latest;
}

bool PasteJob::finished() const
{
    return state_->ended;
}

void PasteJob::setReportHookForTests(ReportHook hook)
{
    const std::lock_guard lock(hookMutex);
    reportHook() = std::move(hook);
}

int PasteJob::workersUnderWay()
{
    return workersRunning;
}

std::string joinedPasteErrors(const shell::PasteOutcome &outcome)
{
    std::string text;
    for (const std::string &error : outcome.errors)
        text += (text.empty() ? "" : "\n") + error;
    return text;
}

} // namespace framework
