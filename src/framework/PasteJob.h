// One paste on a worker (a TaskRunner of its own), so that the window keeps answering while it
// copies. The GUI thread starts it and may cancel it; it hears of the progress at most once per
// interval and of the end once, both on the GUI thread through answerOnGuiThread. Nothing of the
// job's callbacks runs after the job is destroyed. A TApplication must outlive the job.
//
// Neither a cancel nor the job's end waits for the worker: the paste may be stuck in a call into
// a hung file system for good. The copying is done by a child process (shell::pastePathsInChild),
// so that the program holds no file open on the target and can end even then; the worker only
// relays. Such a worker is abandoned; the paste stops once its call returns and removes what it
// made of the item under way (shell::pastePaths keeps that item unnamed, or under a hidden
// temporary name, until it is whole, so a copy cut short never passes for the item).
#pragma once

#include "shell/Paste.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework {

class PasteJob
{
public:
    struct Callbacks {
        std::function<void(const shell::PasteProgress &)> progressed; // the latest state, rate-limited
        std::function<void(const shell::PasteOutcome &)> finished;    // once, after the paste has returned
    };

    // Starts the paste at once (shell::pastePaths with a cancel flag and an observer).
    PasteJob(std::vector<std::string> sourcePaths, std::string targetFolder, shell::PasteMode mode,
             Callbacks callbacks, std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // Cancels a paste still under way and returns at once; finished is then never called.
    ~PasteJob();
    PasteJob(const PasteJob &) = delete;
    PasteJob &operator=(const PasteJob &) = delete;

    // Asks the paste to stop; it does between two items or two chunks of a file, and so only
    // once the call it is in (a write, say) has returned.
    void cancel();
    bool cancelRequested() const;
    // The paste's latest report, also one the interval has not let through yet (any thread).
    shell::PasteProgress latestProgress() const;
    // Whether the end has been delivered (GUI thread).
    bool finished() const;

    // Runs on the paste's worker after each report, with the paste's cancel flag. Tests pace a
    // paste with it, or hold it at a point, to watch the window meanwhile. A job takes the hook
    // set when it starts; none in the program.
    using ReportHook = std::function<void(const shell::PasteProgress &, const std::atomic<bool> &cancel)>;
    static void setReportHookForTests(ReportHook hook);
    // How many paste workers have not returned yet, abandoned ones included: a test waits for
    // none before what its hook refers to goes.
    static int workersUnderWay();

private:
    struct State;
    std::shared_ptr<State> state_;
    struct Worker;
    std::unique_ptr<Worker> worker_; // last: goes first, dropping answers still on their way
};

// The outcome's messages as one text, one per line, for one error box.
std::string joinedPasteErrors(const shell::PasteOutcome &outcome);

} // namespace framework
