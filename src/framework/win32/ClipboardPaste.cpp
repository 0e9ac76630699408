#include "framework/win32/ClipboardPaste.h"

#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/PaneCommands.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"

#include <optional>
#include <string>

namespace framework::win32 {


bool ClipboardPaste::start(const shell::ItemIdList &folder, std::function<void()> refresh)
{
    std::optional<shell::ClipboardFileList> files = shell::clipboardFileList();
    if (!files)
        return false;
    auto check = std::make_shared<PasteTarget>();
    checks_.post([check, folder, token = lifetime_.token(), this, files = *files, refresh] {
        check->answer(folder);
        answerOnGuiThread(token, [this, check, files, refresh] {
            if (check->take())
                runGuarded([&] { begin(*check, files, refresh); });
        });
    });
    check->waitBriefly();
    if (check->take())
        begin(*check, std::move(*files), std::move(refresh));
    return true;
}

void ClipboardPaste::begin(const PasteTarget &check, shell::ClipboardFileList files, std::function<void()> refresh)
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
