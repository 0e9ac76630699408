#include "framework/TaskRunner.h"

#include "system/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

namespace framework {

struct TaskRunner::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    int threads = 0;
    int idle = 0;
    int maxThreads = 1;
    bool stopping = false;
};

TaskRunner::TaskRunner(int maxThreads)
    : shared_(std::make_shared<Shared>())
{
    shared_->maxThreads = maxThreads < 1 ? 1 : maxThreads;
}

TaskRunner::~TaskRunner()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->tasks.clear();
    }
    shared_->wake.notify_all();
}

void TaskRunner::post(std::function<void()> task)
{
    bool startThread = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->tasks.push_back(std::move(task));
        if (shared_->idle < static_cast<int>(shared_->tasks.size()) && shared_->threads < shared_->maxThreads) {
            ++shared_->threads;
            startThread = true;
        }
    }
    if (startThread) {
        try {
            sys::startWorker([shared = shared_] { serve(shared); });
        } catch (const std::system_error &) {
            const std::lock_guard lock(shared_->mutex);
            --shared_->threads;
            if (shared_->threads == 0) {
                shared_->tasks.pop_back(); // nobody would ever run it
                throw;
            }
        }
    } else
        shared_->wake.notify_one();
}

void TaskRunner::serve(const std::shared_ptr<Shared> &shared)
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(shared->mutex);
            ++shared->idle;
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->tasks.empty(); });
            --shared->idle;
            if (shared->stopping) {
                --shared->threads;
                return;
            }
            task = std::move(shared->tasks.front());
            shared->tasks.pop_front();
        }
        task();
    }
}

} // namespace framework
