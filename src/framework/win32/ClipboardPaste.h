// A pane's paste of the clipboard's files into a folder on Windows, on a thread of its own
// (PasteJob), so that the window keeps answering while it copies. The files are copied, or moved
// when they were cut (the clipboard then names nothing any more). When the paste has ended the
// pane is brought up to date, also after a partial failure (some items may have arrived), and
// its problems show in one error box. One paste per pane runs at a time; the pane's peer owns
// this, so a paste still under way when the window goes is cancelled with it.
//
// Whether the folder takes new items asks the disk (its attributes, through a link maybe onto a
// share that has stopped answering): a worker asks, and the paste starts when it answers. An
// answer within kDiskAnswerWait is waited for, so on a healthy disk the paste is under way when
// start returns; a later one starts it from the message loop, and one that comes after the pane
// has gone starts nothing.
#pragma once

#include "framework/Lifetime.h"
#include "framework/PasteJob.h"
#include "framework/PasteTarget.h"
#include "framework/TaskRunner.h"
#include "shell/ClipboardFiles.h"
#include "shell/ItemIdList.h"

#include <functional>
#include <memory>

namespace framework::win32 {

class ClipboardPaste
{
public:
    // Starts the paste into folder; false, and nothing started, when the clipboard holds no
    // files. Raises Exception when the folder takes no new items or this pane's last paste is
    // still under way, or shows it in the error box when the disk's answer came late.
    bool start(const shell::ItemIdList &folder, std::function<void()> refresh);

private:
    void begin(const PasteTarget &check, shell::ClipboardFileList files, std::function<void()> refresh);

    std::unique_ptr<PasteJob> job_;
    TaskRunner checks_{4}; // one stuck on a hung share does not hold up the next
    Lifetime lifetime_;    // after what the checks' answers touch
};

} // namespace framework::win32
