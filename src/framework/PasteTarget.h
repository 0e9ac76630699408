// Where a paste is to go, asked off the GUI thread: whether the folder takes new items asks the
// disk, and the folder may be on a share that has stopped answering since the menu or the key
// asked. A worker writes the answer with answer(); the GUI thread waits a moment for it
// (waitBriefly) and takes it once (take), from the wait or from the answer posted back, whichever
// comes first.
#pragma once

#include "shell/ItemIdList.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace framework {

struct PasteTarget {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool taken = false;
    std::optional<std::string> path; // set when the folder takes new items
    std::string name;                // for the error box when it does not

    // On a worker: finds the folder's path where it takes new items, else its name; a folder
    // the namespace cannot answer for counts as one that takes none.
    void answer(const shell::ItemIdList &folder);
    // On the GUI thread: waits up to kDiskAnswerWait, so that a disk that answers at once has the
    // paste under way when the key or the menu's entry has been handled.
    void waitBriefly();
    // The answer, once; false before it has come and after it was taken.
    bool take();
};

} // namespace framework
