// The one place where the program starts threads. A worker is never joined: work that may sit in
// a system call for as long as a hung disk or network share keeps it there must hold up neither
// whoever started it nor the program's end (the process ends with its workers wherever they are).
//
// Queued work goes through framework::TaskRunner, which takes its threads from here. Work that
// lasts as long as something outside the program (a child process to reap, a Windows property
// sheet with a message loop of its own) takes a worker of its own here: put behind a queue, it
// would hold up every task after it for that whole life.
#pragma once

#include <functional>
#include <memory>

namespace sys {

// How many threads the machine runs at once; 0 when it does not say.
unsigned processorCount();

// Runs work on a new thread that nobody joins. Throws std::system_error, and work does not
// run, when the system gives no thread. work must not throw.
void startWorker(std::function<void()> work);

// Work handed to a worker whose end can be waited for: the caller goes on meanwhile (a sort's
// second half, a library's start-up). Where no thread can be had, work runs in the constructor
// instead. Destroying the object does not wait; the work must then need nothing of the caller.
class WorkerRun
{
public:
    explicit WorkerRun(std::function<void()> work);

    // Returns once the work has run. Waiting is for work whose calls cannot hang (memory and
    // CPU, local configuration files); calling it again returns at once.
    void wait() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace sys
