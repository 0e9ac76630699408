// The older shell file operations (SHFileOperationW) ask the user in a dialog when something is
// in the way: "replace this file?", "delete it for good instead?". The file operations here must
// never let such a question be answered yes. While a DialogRefusal lives, no window can be made
// on the calling thread; the shell reads a question that cannot appear as "no" and leaves the
// item alone (Wine 8 asks, and so reads it, on the calling thread). Windows only.
#pragma once

#include "system/WinTypes.h"

namespace shell::win {

class DialogRefusal
{
public:
    DialogRefusal();
    ~DialogRefusal();
    DialogRefusal(const DialogRefusal &) = delete;
    DialogRefusal &operator=(const DialogRefusal &) = delete;

    // False when the system would not let the windows be watched: then nothing may go ahead
    // that could ask a question.
    bool active() const { return hook_ != nullptr; }

    // How many windows were kept from appearing so far.
    int refused() const { return refused_; }

private:
    HHOOK hook_ = nullptr;
    DialogRefusal *outer_ = nullptr;
    int refused_ = 0;
};

} // namespace shell::win
