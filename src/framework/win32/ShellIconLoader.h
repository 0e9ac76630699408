// Exact shell icons of list rows, worked out on a thread of its own. Where an item's icon may be
// its own (a program's, a shortcut's, an icon file's, a folder's customisation) the shell reads
// the item for it, which under Wine costs tens of milliseconds per item in a big folder: far too
// long for the GUI thread, which shows the type's icon meanwhile (TypeIcons).
//
// Answers come back on the GUI thread through the application's queue, never after the loader
// is gone. The newest request is served first: what the user scrolled to last is on screen.
// A ticket tells answers for the rows of now from those of rows since replaced.
#pragma once

#include "shell/ItemIdList.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace framework::win32 {

class ShellIconLoader
{
public:
    // Runs on the GUI thread with a request's ticket and row and the icon's index into the
    // system image list (-1: none).
    using Answer = std::function<void(std::uint64_t ticket, int row, int icon)>;

    explicit ShellIconLoader(Answer answer);
    ~ShellIconLoader(); // waits for the item under way; pending requests are dropped
    ShellIconLoader(const ShellIconLoader &) = delete;
    ShellIconLoader &operator=(const ShellIconLoader &) = delete;

    // item: the row's absolute identifier list. The thread starts with the first request.
    void request(std::uint64_t ticket, int row, shell::ItemIdList item);
    // Forgets the requests not yet served (their rows are gone).
    void dropPending();
    // Nothing pending, nothing under way, every answer delivered (tests wait for this).
    bool idle() const;

private:
    struct Request {
        std::uint64_t ticket = 0;
        int row = -1;
        shell::ItemIdList item;
    };
    void serve();

    Answer answer_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Request> pending_;
    int unanswered_ = 0; // requests taken by the thread whose answers have not run yet
    bool stop_ = false;
    std::shared_ptr<bool> alive_; // read and written on the GUI thread only
    std::thread thread_;
};

} // namespace framework::win32
