#include "framework/ShellListRows.h"

#include "framework/TApplication.h"
#include "shell/FileOperations.h"

#include <chrono>

namespace framework {

struct ShellListRows::PendingRead {
    std::mutex lock;
    std::condition_variable doneChanged;
    int unfinished = 1; // the read and its companion work
    bool done = false;
    bool taken = false;
    shell::SortedFolder content;
    RestoredSelection restored;
    std::shared_ptr<const ShellListRows::Companion> companion;
};

namespace {

RestoredSelection findAgain(const shell::SortedFolder &content, const ListViewState *state)
{
    if (!state || !(state->folder == content.folder))
        return {};
    return restoreSelection(*state, static_cast<int>(content.order.size()), [&](int row, std::string &out) {
        const std::uint32_t entry = content.order[static_cast<std::size_t>(row)];
        listRowKey(content.listing.entries[entry].kind, content.listing.key(entry), out);
    });
}

} // namespace

std::string listRowKey(shell::ItemKind kind, std::string_view entryKey)
{
    std::string key;
    listRowKey(kind, entryKey, key);
    return key;
}

void listRowKey(shell::ItemKind kind, std::string_view entryKey, std::string &out)
{
    out.assign(1, static_cast<char>(kind));
    out.append(entryKey);
}

ShellListRows::ShellListRows()
    : reader_(shell::readSortedFolder)
    , readers_(kMaxReaders)
{
}

ShellListRows::~ShellListRows() = default;

void ShellListRows::setFolder(const shell::ItemIdList &folder, std::shared_ptr<const ListViewState> restore)
{
    auto job = std::make_shared<PendingRead>();
    job->unfinished = companionWork_ ? 2 : 1;
    pending_ = job;
    readers_.post([this, job, folder, restore = std::move(restore), read = reader_, token = lifetime_.token()] {
        shell::SortedFolder content = read(folder);
        RestoredSelection restored = findAgain(content, restore.get());
        std::lock_guard hold(job->lock);
        job->content = std::move(content);
        job->restored = std::move(restored);
        partFinished(this, job, token);
    });
    // Beside the read, not after it: on Windows each costs a look for a missing name in the
    // folder, which Wine answers only after reading the whole folder.
    if (companionWork_) {
        readers_.post([this, job, folder, work = companionWork_, token = lifetime_.token()] {
            std::shared_ptr<const Companion> companion = work(folder);
            std::lock_guard hold(job->lock);
            job->companion = std::move(companion);
            partFinished(this, job, token);
        });
    }
    if (waitForRead(readWait_))
        return;
    if (!(folder == folder_)) {
        shell::SortedFolder empty;
        empty.folder = folder;
        empty.readable = true;
        show(std::move(empty), {}, nullptr);
    }
}

void ShellListRows::partFinished(ShellListRows *rows, const std::shared_ptr<PendingRead> &job, Lifetime::Token token)
{
    if (--job->unfinished > 0)
        return;
    job->done = true;
    job->doneChanged.notify_all();
    answerOnGuiThread(std::move(token), [rows, job] { rows->readDone(job); });
}

void ShellListRows::readDone(const std::shared_ptr<PendingRead> &job)
{
    // Only the latest read counts; waitForRead may have taken it over already.
    if (pending_ == job)
        applyPendingRead();
}

bool ShellListRows::waitForRead(int ms)
{
    if (!pending_)
        return true;
    {
        std::unique_lock hold(pending_->lock);
        auto done = [&] { return pending_->done; };
        if (ms < 0)
            pending_->doneChanged.wait(hold, done);
        else if (!pending_->doneChanged.wait_for(hold, std::chrono::milliseconds(ms), done))
            return false;
    }
    applyPendingRead();
    return true;
}

void ShellListRows::applyPendingRead()
{
    if (!pending_)
        return;
    std::shared_ptr<PendingRead> job = std::move(pending_);
    pending_.reset();
    shell::SortedFolder content;
    RestoredSelection restored;
    std::shared_ptr<const Companion> companion;
    {
        std::lock_guard hold(job->lock);
        content = std::move(job->content);
        restored = std::move(job->restored);
        companion = std::move(job->companion);
    }
    if (onAboutToShowRead)
        onAboutToShowRead();
    show(std::move(content), std::move(restored), std::move(companion));
    if (onFolderShown)
        onFolderShown();
}

std::string ShellListRows::unreadableText() const
{
    if (readable_)
        return {};
    std::string text = "This folder cannot be read";
    if (!listing_.unreadable.empty())
        text += ": " + listing_.unreadable;
    return text;
}

void ShellListRows::show(shell::SortedFolder &&content, RestoredSelection &&restored,
                         std::shared_ptr<const Companion> companion)
{
    restored_ = std::move(restored);
    if (listener_)
        listener_->rowsAboutToBeReset();
    companion_ = std::move(companion);
    folder_ = std::move(content.folder);
    readable_ = content.readable;
    listing_ = std::move(content.listing);
    order_ = std::move(content.order);
    if (listener_)
        listener_->rowsReset();
}

std::string ShellListRows::displayName(int row) const
{
    return shell::Namespace::displayName(listing_, entry(row), [this] { return folder_; });
}

bool ShellListRows::canRename(int row) const
{
    return row >= 0 && row < rowCount() && shell::FileOperations::isMovable(itemId(row));
}

std::string ShellListRows::key(int row) const
{
    return listRowKey(kind(row), listing_.key(entry(row)));
}

int ShellListRows::rowOfKey(std::string_view wanted) const
{
    if (wanted.empty())
        return -1;
    const char kindByte = wanted.front();
    wanted.remove_prefix(1);
    for (int row = 0; row < rowCount(); ++row) {
        if (static_cast<char>(kind(row)) == kindByte && listing_.key(entry(row)) == wanted)
            return row;
    }
    return -1;
}

} // namespace framework
