// Work off the GUI thread, on threads that are never joined. A task may sit in a system call for
// as long as a hung disk or network share keeps it there: destroying the runner drops the tasks
// that have not started and lets the running ones finish on their own (or never), so closing a
// window never waits for one. Answers go back with answerOnGuiThread and a Lifetime token.
//
// Tasks start in the order they were posted. With one thread (the default) they also run one
// after another; with more, a new thread starts whenever a task comes and every thread is busy,
// so a task stuck on one folder does not hold up the next, up to maxThreads. The threads come
// from sys::startWorker, the program's one place that starts them.
#pragma once

#include <functional>
#include <memory>

namespace framework {

class TaskRunner
{
public:
    explicit TaskRunner(int maxThreads = 1);
    ~TaskRunner(); // drops what has not started; never waits
    TaskRunner(const TaskRunner &) = delete;
    TaskRunner &operator=(const TaskRunner &) = delete;

    // Throws std::system_error, and the task is dropped, when the runner has no thread and the
    // system gives none.
    void post(std::function<void()> task);

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared> &shared);
    std::shared_ptr<Shared> shared_; // held by the threads too: they may outlive the runner
};

} // namespace framework
