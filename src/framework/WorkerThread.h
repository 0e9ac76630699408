// One thread that runs tasks in the order they come, for work that must not hold up the GUI
// thread (reading a big folder, asking folders whether they have sub-folders). Destroying it
// drops the tasks that have not started and waits for the one under way.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace framework {

class WorkerThread
{
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    void run(std::function<void()> task);

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_; // last: started when everything else is in place
};

} // namespace framework
