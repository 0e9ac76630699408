#include "framework/AwaitAnswer.h"

#include "framework/Lifetime.h"
#include "framework/TApplication.h"
#include "framework/TaskRunner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace framework {
namespace {

// Short enough that no one sees the window stop; long enough for a disk that answers at all.
constexpr auto kQuickAnswer = std::chrono::milliseconds(20);

struct Waiting {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
};

} // namespace

AwaitOutcome awaitWork(std::function<void()> work, const std::function<bool()> &stillWanted)
{
    auto waiting = std::make_shared<Waiting>();
    Lifetime wakeUp; // the wake-up posted to the GUI thread finds nobody once the wait is over
    // A thread of its own for each question: one stuck on a hung disk holds up no later one (another
    // entry chosen meanwhile), and it starts as the GUI thread stands now (its rights included).
    // Never joined: see TaskRunner.
    TaskRunner worker;
    worker.post([waiting, work = std::move(work), token = wakeUp.token()] {
        work();
        {
            const std::lock_guard lock(waiting->mutex);
            waiting->done = true;
        }
        waiting->answered.notify_all();
        // The waiting GUI thread may be asleep in its message loop: a posted task wakes it.
        answerOnGuiThread(token, [] {});
    });
    const auto isDone = [&] {
        const std::lock_guard lock(waiting->mutex);
        return waiting->done;
    };
    {
        std::unique_lock lock(waiting->mutex);
        if (waiting->answered.wait_for(lock, kQuickAnswer, [&] { return waiting->done; }))
            return AwaitOutcome::Answered;
    }
    TApplication *application = Application();
    if (!application) {
        std::unique_lock lock(waiting->mutex);
        waiting->answered.wait(lock, [&] { return waiting->done; });
        return AwaitOutcome::Answered;
    }
    BusyCursor busy;
    for (;;) {
        if (application->quitRequested())
            return AwaitOutcome::Closing;
        if (stillWanted && !stillWanted())
            return AwaitOutcome::Superseded;
        if (isDone())
            return AwaitOutcome::Answered;
        application->waitForMessages();
    }
}

} // namespace framework
