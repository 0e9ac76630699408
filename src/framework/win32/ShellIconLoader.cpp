/*
 * One worker thread takes requests from a locked list, asks the shell for the item's small icon
 * index and posts the result to the application's queue, where the callback runs. The lock guards
 * the list, the stop flag and the count of answers still due.
 */
#include "framework/win32/ShellIconLoader.h"

#include "framework/TApplication.h"
#include "system/ComApartment.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace framework::win32 {

ShellIconLoader::ShellIconLoader(Answer answer)
    : answer_(std::move(answer))
    , alive_(std::make_shared<bool>(true))
{
}

// Clearing alive_ makes answers already queued return without touching the loader. Setting stop_
// under the lock keeps the worker from missing it between testing its condition and going to
// sleep.
ShellIconLoader::~ShellIconLoader()
{
    *alive_ = false;
    {
        std::lock_guard hold(lock_);
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ShellIconLoader::request(std::uint64_t ticket, int row, shell::ItemIdList item)
{
    {
        std::lock_guard hold(lock_);
        pending_.push_back({ticket, row, std::move(item)});
    }
    if (!thread_.joinable())
        thread_ = std::thread([this] { serve(); });
    wake_.notify_one();
}

void ShellIconLoader::dropPending()
{
    std::lock_guard hold(lock_);
    pending_.clear();
}

bool ShellIconLoader::idle() const
{
    std::lock_guard hold(lock_);
    return pending_.empty() && unanswered_ == 0;
}

void ShellIconLoader::serve()
{
    // The shell's icon lookups want COM on the calling thread.
    sys::ensureComApartment();
    for (;;) {
        Request next;
        {
            std::unique_lock hold(lock_);
            wake_.wait(hold, [this] { return stop_ || !pending_.empty(); });
            if (stop_)
                return;
            // With rows 3, 4 and 5 pending, row 5 goes first. Counting it under the same lock
            // keeps idle() from answering true while the item is in work.
            next = std::move(pending_.back());
            pending_.pop_back();
            ++unanswered_;
        }
        SHFILEINFOW info{};
        const int icon = SHGetFileInfoW(reinterpret_cast<LPCWSTR>(next.item.raw()), 0, &info, sizeof info,
                                        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)
                             ? info.iIcon
                             : -1;
        TApplication *application = Application();
        if (!application) {
            // No answer will be posted, so the count is taken back here; otherwise idle() would
            // stay false.
            std::lock_guard hold(lock_);
            --unanswered_;
            continue;
        }
        application->post([this, alive = alive_, ticket = next.ticket, row = next.row, icon] {
            if (!*alive)
                return;
            {
                std::lock_guard hold(lock_);
                --unanswered_;
            }
            answer_(ticket, row, icon);
        });
    }
}

} // namespace framework::win32
