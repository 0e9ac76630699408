// One paste on a thread of its own, so that the window keeps answering while it copies. The GUI
// thread starts it and may cancel it; it hears of the progress at most once per interval and of
// the end once, both on the GUI thread through TApplication::post. Nothing of the job's
// callbacks runs after the job is destroyed. A TApplication must outlive the job.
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
        std::function<void(const shell::PasteOutcome &)> finished;    // once, after the thread has ended
    };

    // Starts the paste at once (shell::pastePaths with a cancel flag and an observer).
    PasteJob(std::vector<std::string> sourcePaths, std::string targetFolder, shell::PasteMode mode,
             Callbacks callbacks, std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // Cancels a paste still under way and waits for its thread, so that no partial item stays
    // behind; finished is then never called.
    ~PasteJob();
    PasteJob(const PasteJob &) = delete;
    PasteJob &operator=(const PasteJob &) = delete;

    // Asks the paste to stop; it does between two items or two chunks of a file.
    void cancel();
    bool cancelRequested() const;
    // Whether the end has been delivered (GUI thread).
    bool finished() const;

    // Runs on the paste's thread after each report, with the paste's cancel flag. Tests pace a
    // paste with it, or hold it at a point, to watch the window meanwhile. Set it only while
    // no job runs; none in the program.
    using ReportHook = std::function<void(const shell::PasteProgress &, const std::atomic<bool> &cancel)>;
    static void setReportHookForTests(ReportHook hook);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The outcome's messages as one text, one per line, for one error box.
std::string joinedPasteErrors(const shell::PasteOutcome &outcome);

} // namespace framework
