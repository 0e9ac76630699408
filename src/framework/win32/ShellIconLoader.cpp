#include "framework/win32/ShellIconLoader.h"

#include "framework/win32/ShellIcons.h"
#include "shell/WinShell.h"
#include "system/ComApartment.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace framework::win32 {
namespace {

// The folder whose rows are being looked up, bound once for all of them: under Wine every bind
// of a folder reads the whole folder (a third of a second at a million entries), and a lookup
// by absolute identifier binds the item's parent again each time. Kept per loader thread, for
// the rows of one ticket: rows replaced (another folder, or the same one read again) bind anew.
struct BoundParent {
    bool bound = false;
    std::uint64_t ticket = 0;
    shell::ItemIdList id;
    shell::win::ComRef<IShellFolder> folder;
};

int iconOf(std::uint64_t ticket, const shell::ItemIdList &item)
{
    // A plain pointer, not an object: a thread_local with a destructor puts the runtime's
    // thread-exit list in the program, whose lock can deadlock a thread's end against the
    // process's. Each loader thread keeps its one BoundParent for its whole life.
    thread_local BoundParent *kept = nullptr;
    if (!kept)
        kept = new BoundParent;
    BoundParent &parent = *kept;
    if (!item.isDesktop()) {
        shell::ItemIdList parentId = item.parent();
        if (!parent.bound || parent.ticket != ticket || !(parent.id == parentId)) {
            parent.folder = shell::win::bindToFolder(parentId);
            parent.id = std::move(parentId);
            parent.ticket = ticket;
            parent.bound = true;
        }
        if (parent.folder) {
            const int icon = shellIconOfChild(parent.folder.get(), ILFindLastID(item.raw()));
            if (icon >= 0)
                return icon;
        }
    }
    SHFILEINFOW info{};
    return SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item.raw()), 0, &info, sizeof info,
                          SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)
        ? info.iIcon
        : -1;
}

} // namespace

ShellIconLoader::ShellIconLoader(Answer answer)
    : answer_(std::move(answer))
    , requests_(std::make_shared<Requests>())
{
}

ShellIconLoader::~ShellIconLoader()
{
    dropPending();
}

void ShellIconLoader::request(std::uint64_t ticket, int row, shell::ItemIdList item)
{
    {
        std::lock_guard hold(requests_->lock);
        requests_->pending.push_back({ticket, row, std::move(item)});
    }
    // One task per request, each serving the newest request still waiting.
    thread_.post([requests = requests_, token = lifetime_.token(), answer = &answer_] {
        serveNewest(requests, token, answer);
    });
}

void ShellIconLoader::dropPending()
{
    std::lock_guard hold(requests_->lock);
    requests_->pending.clear();
}

bool ShellIconLoader::idle() const
{
    std::lock_guard hold(requests_->lock);
    return requests_->pending.empty() && requests_->unanswered == 0;
}

void ShellIconLoader::serveNewest(const std::shared_ptr<Requests> &requests, Lifetime::Token token,
                                  const Answer *answer)
{
    Request next;
    {
        std::lock_guard hold(requests->lock);
        if (requests->pending.empty())
            return;
        next = std::move(requests->pending.back());
        requests->pending.pop_back();
        ++requests->unanswered;
    }
    // The shell's icon lookups want COM on the calling thread.
    sys::ensureComApartment();
    const int icon = iconOf(next.ticket, next.item);
    // The answer function belongs to the loader: it is reached only while the loader lives.
    answerOnGuiThread(std::move(token), [requests, answer, ticket = next.ticket, row = next.row, icon] {
        {
            std::lock_guard hold(requests->lock);
            --requests->unanswered;
        }
        (*answer)(ticket, row, icon);
    });
}

} // namespace framework::win32
