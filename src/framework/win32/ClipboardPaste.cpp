#include "framework/win32/ClipboardPaste.h"

#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/PaneCommands.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace framework::win32 {

// Where a paste is to go, as a worker finds it.
struct ClipboardPaste::TargetCheck {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool taken = false;
    std::optional<std::string> path; // set when the folder takes new items
    std::string name;                // for the box when it does not

    // The answer, once; false before it has come and after it was taken.
    bool take()
    {
        const std::lock_guard lock(mutex);
        if (!done || taken)
            return false;
        taken = true;
        return true;
    }
};

bool ClipboardPaste::start(const shell::ItemIdList &folder, std::function<void()> refresh)
{
    std::optional<shell::ClipboardFileList> files = shell::clipboardFileList();
    if (!files)
        return false;
    auto check = std::make_shared<TargetCheck>();
    checks_.post([check, folder, token = lifetime_.token(), this, files = *files, refresh] {
        std::optional<std::string> path;
        std::string name;
        try {
            path = shell::Namespace::fileSystemPath(folder);
            if (path && !shell::FileOperations::acceptsNewItems(folder))
                path.reset();
            if (!path)
                name = shell::Namespace::displayName(folder);
        } catch (const std::exception &) {
            path.reset();
        }
        {
            const std::lock_guard lock(check->mutex);
            check->path = std::move(path);
            check->name = std::move(name);
            check->done = true;
        }
        check->answered.notify_all();
        answerOnGuiThread(token, [this, check, files, refresh] {
            if (check->take())
                runGuarded([&] { begin(*check, files, refresh); });
        });
    });
    {
        std::unique_lock lock(check->mutex);
        check->answered.wait_for(lock, kDiskAnswerWait, [&] { return check->done; });
    }
    if (check->take())
        begin(*check, std::move(*files), std::move(refresh));
    return true;
}

void ClipboardPaste::begin(const TargetCheck &check, shell::ClipboardFileList files, std::function<void()> refresh)
{
    if (!check.path)
        throw Exception("Cannot paste into \"" + check.name + "\": new items cannot be put there");
    if (job_ && !job_->finished())
        throw Exception("Cannot paste now: another paste into this window is still under way; wait for it to end");
    const bool cut = files.cut;
    PasteJob::Callbacks callbacks;
    callbacks.finished = [cut, refresh = std::move(refresh)](const shell::PasteOutcome &outcome) {
        // After a cancel the clipboard stays, for the items that were not reached.
        if (cut && outcome.ok() && !outcome.cancelled)
            shell::clearClipboardFiles();
        runGuarded([&] {
            if (refresh)
                refresh();
            if (!outcome.ok())
                throw Exception(joinedPasteErrors(outcome));
        });
    };
    job_.reset(); // an ended one
    job_ = std::make_unique<PasteJob>(std::move(files.paths), *check.path,
                                      cut ? shell::PasteMode::Move : shell::PasteMode::Copy, std::move(callbacks));
}

} // namespace framework::win32
