// A pane's paste of the clipboard's files into a folder on Windows, on a thread of its own
// (PasteJob), so that the window keeps answering while it copies. The files are copied, or moved
// when they were cut (the clipboard then names nothing any more). When the paste has ended the
// pane is brought up to date, also after a partial failure (some items may have arrived), and
// its problems show in one error box. One paste per pane runs at a time; the pane's peer owns
// this, so a paste still under way when the window goes is cancelled with it.
#pragma once

#include "framework/PasteJob.h"
#include "shell/ItemIdList.h"

#include <functional>
#include <memory>

namespace framework::win32 {

class ClipboardPaste
{
public:
    // Starts the paste into folder; false, and nothing started, when the clipboard holds no
    // files. Raises Exception when the folder takes no new items or this pane's last paste is
    // still under way.
    bool start(const shell::ItemIdList &folder, std::function<void()> refresh);

private:
    std::unique_ptr<PasteJob> job_;
};

} // namespace framework::win32
