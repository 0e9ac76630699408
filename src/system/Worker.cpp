#include "system/Worker.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include "system/ComApartment.h"
#endif

namespace sys {

unsigned processorCount()
{
    return std::thread::hardware_concurrency();
}

void startWorker(std::function<void()> work)
{
#ifdef _WIN32
    // The apartment the work's shell calls entered is left here, by the thread itself: no
    // thread-local destructor does it (see ComApartment_win32.cpp). The work and what it holds
    // go first, so that a shell object it kept is released inside the apartment.
    std::thread([work = std::move(work)]() mutable {
        std::exchange(work, nullptr)();
        leaveComApartment();
    }).detach();
#else
    std::thread(std::move(work)).detach();
#endif
}

struct WorkerRun::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;

    void finish()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
    }
};

WorkerRun::WorkerRun(std::function<void()> work)
    : state_(std::make_shared<State>())
{
    auto run = [state = state_, work] {
        work();
        state->finish();
    };
    try {
        startWorker(run);
    } catch (const std::system_error &) {
        run(); // no thread to be had: the same work, here
    }
}

void WorkerRun::wait() const
{
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [this] { return state_->done; });
}

} // namespace sys
