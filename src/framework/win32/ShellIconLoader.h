// Exact shell icons of list rows, worked out on a thread of its own. Where an item's icon may be
// its own (a program's, a shortcut's, an icon file's, a folder's customisation) the shell reads
// the item for it, which under Wine costs tens of milliseconds per item in a big folder: far too
// long for the GUI thread, which shows the type's icon meanwhile (TypeIcons).
//
// Answers come back on the GUI thread through the application's queue, never after the loader
// is gone; a lookup stuck in the shell (an item on a hung share) is let go with it, not waited for. The newest request is served first: what the user
// scrolled to last is on screen.
// A ticket tells answers for the rows of now from those of rows since replaced; the rows of one
// ticket that share a folder are looked up in that folder bound once, not once per row.
#pragma once

#include "framework/Lifetime.h"
#include "framework/TaskRunner.h"
#include "shell/ItemIdList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace framework::win32 {

class ShellIconLoader
{
public:
    // Runs on the GUI thread with a request's ticket and row and the icon's index into the
    // system image list (-1: none).
    using Answer = std::function<void(std::uint64_t ticket, int row, int icon)>;

    explicit ShellIconLoader(Answer answer);
    ~ShellIconLoader(); // pending requests are dropped; the one under way is not waited for
    ShellIconLoader(const ShellIconLoader &) = delete;
    ShellIconLoader &operator=(const ShellIconLoader &) = delete;

    // item: the row's absolute identifier list.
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
    // What the loader's thread shares with it; it may outlive the loader.
    struct Requests {
        std::mutex lock;
        std::vector<Request> pending;
        int unanswered = 0; // requests taken by the thread whose answers have not run yet
    };
    static void serveNewest(const std::shared_ptr<Requests> &requests, Lifetime::Token token, const Answer *answer);

    Answer answer_;
    std::shared_ptr<Requests> requests_;
    Lifetime lifetime_;
    TaskRunner thread_;
};

} // namespace framework::win32
