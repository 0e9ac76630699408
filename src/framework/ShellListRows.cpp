/*
 * Fills the rows from a read on a worker thread and swaps the result in on the GUI thread.
 * setFolder posts the read, and any companion work beside it, as parts of one shared job; the part
 * that ends last marks the job done and posts readDone. Either that answer or waitForRead takes
 * the job over, whichever comes first, and both go through applyPendingRead to show. show then has
 * the unsettled entries asked, and settled sorts the rows again where an answer turns one into a
 * folder. The worker parts use the job and what they captured when posted, not the members.
 */
#include "framework/ShellListRows.h"

#include "framework/TApplication.h"
#include "shell/FileOperations.h"

#include <algorithm>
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
    EntrySettler::Settling settling;
    std::shared_ptr<const ShellListRows::Companion> companion;
};

namespace {

RestoredSelection findAgain(const shell::SortedFolder &content, const ListViewState *state)
{
    if (!state || !(state->folder == content.folder))
        return {};
    // The search goes by row, so each row is turned into its entry through the sorted order; the
    // keys must be built as key() builds them or nothing would match.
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
    // The kind goes in front as one byte, so items of two kinds with the same entry key stay
    // apart: a four-byte entry key gives a five-byte row key. rowOfKey takes that byte off again.
    out.assign(1, static_cast<char>(kind));
    out.append(entryKey);
}

ShellListRows::ShellListRows()
    : reader_(shell::readSortedFolder)
    , readers_(kMaxReaders)
{
}

ShellListRows::~ShellListRows() = default;

void ShellListRows::setFolder(const shell::ItemIdList &folder, std::shared_ptr<const ListViewState> restore,
                              std::function<void()> beforeRead)
{
    auto job = std::make_shared<PendingRead>();
    // Set before anything is posted: with companion work the count goes 2, 1, 0, so a fast read
    // cannot hand over the job without its companion.
    job->unfinished = companionWork_ ? 2 : 1;
    // From here an older read is no longer wanted: when its answer comes, readDone finds another
    // job pending and leaves it.
    pending_ = job;
    readers_.post([this, job, folder, restore = std::move(restore), read = reader_, settler = settler_,
                   token = lifetime_.token(), beforeRead = std::move(beforeRead)] {
        if (beforeRead)
            beforeRead();
        shell::SortedFolder content = read(folder);
        // Links that answer at once take their places among the folders now; the others later.
        std::vector<std::uint32_t> unsettled;
        // Noted before asking, because the answers change the flags and the check below must know
        // which entries were in doubt.
        for (std::uint32_t i = 0; i < content.listing.entries.size(); ++i) {
            if (content.listing.entries[i].flags & shell::IsUnsettled)
                unsettled.push_back(i);
        }
        EntrySettler::Settling settling;
        if (!unsettled.empty()) {
            settling = settler->settleWithin(content.folder, content.listing, EntrySettler::kReaderWait);
            // A new sort is needed only where an entry asked about is now a folder; the others
            // were already sorted as files.
            if (std::any_of(unsettled.begin(), unsettled.end(),
                            [&](std::uint32_t i) { return content.listing.entries[i].flags & shell::IsFolder; }))
                content.order = shell::sortedOrder(content.listing);
        }
        // Only after the last sort, since what is found are row numbers in the final order.
        RestoredSelection restored = findAgain(content, restore.get());
        // The slow work is over by now. Holding the lock during it would keep waitForRead past its
        // time limit, as a timed wait must get the lock back before it returns.
        std::lock_guard hold(job->lock);
        job->content = std::move(content);
        job->restored = std::move(restored);
        job->settling = std::move(settling);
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
        // Counts as readable while the read is out, so unreadableText() stays empty until the real
        // result is in.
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
    // Posted even when waitForRead is about to take the job; readDone then finds it no longer
    // pending.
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
    // The block above has released the job's lock, which applyPendingRead takes again; a
    // std::mutex cannot be locked twice by one thread.
    applyPendingRead();
    return true;
}

void ShellListRows::applyPendingRead()
{
    if (!pending_)
        return;
    // Let go before the callbacks run, so isReading() is already false when onFolderShown is
    // called, unless a callback started another read.
    std::shared_ptr<PendingRead> job = std::move(pending_);
    pending_.reset();
    shell::SortedFolder content;
    RestoredSelection restored;
    EntrySettler::Settling settling;
    std::shared_ptr<const Companion> companion;
    {
        std::lock_guard hold(job->lock);
        content = std::move(job->content);
        restored = std::move(job->restored);
        settling = std::move(job->settling);
        companion = std::move(job->companion);
    }
    if (onAboutToShowRead)
        onAboutToShowRead();
    show(std::move(content), std::move(restored), std::move(companion), std::move(settling));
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
                         std::shared_ptr<const Companion> companion, EntrySettler::Settling &&inFlight)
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
    startSettling(std::move(inFlight));
}

void ShellListRows::startSettling(EntrySettler::Settling &&inFlight)
{
    // Must come before the new questions: answers name entries by index, and an index of the old
    // listing would now mean another item.
    settleLifetime_.renew();
    settling_ = {};
    unsettled_ = 0;
    for (const shell::FolderListing::Entry &entry : listing_.entries)
        unsettled_ += (entry.flags & shell::IsUnsettled) ? 1 : 0;
    if (unsettled_ == 0)
        return;
    auto onAnswers = [this](std::vector<EntrySettler::Answer> &&answers) { settled(std::move(answers)); };
    // The reading thread has already asked these kinds, so its open questions are taken over
    // rather than asked a second time.
    if (inFlight.active()) {
        EntrySettler::adopt(inFlight, settleLifetime_.token(), std::move(onAnswers));
        settling_ = std::move(inFlight);
    } else {
        settling_ = settler_->settle(folder_, listing_, settleLifetime_.token(), std::move(onAnswers));
    }
}

void ShellListRows::settled(std::vector<EntrySettler::Answer> &&answers)
{
    bool folderChanged = false;
    for (const EntrySettler::Answer &answer : answers) {
        // Skipping unknown and already settled entries means each entry lowers unsettled_ once at
        // most, so the count cannot run below zero.
        if (answer.entry >= listing_.entries.size())
            continue;
        std::uint8_t &flags = listing_.entries[answer.entry].flags;
        if (!(flags & shell::IsUnsettled))
            continue;
        // The XOR leaves the folder bit set only where it differs: shown as a file (0) and
        // answered as a folder (1) gives 1. One such entry is enough to sort again.
        folderChanged = folderChanged || ((flags ^ answer.flags) & shell::IsFolder);
        flags = answer.flags;
        --unsettled_;
    }
    // The flags are already new here; only order_ and the listener are still to follow. An
    // onRowsRearranging handler therefore has to call this, or the view never hears of the change.
    const auto apply = [&] {
        if (listener_)
            listener_->rowsAboutToBeReset();
        if (folderChanged)
            order_ = shell::sortedOrder(listing_); // a folder link joins the folders
        if (listener_)
            listener_->rowsReset();
    };
    if (onRowsRearranging)
        onRowsRearranging(apply);
    else
        apply();
}

std::string ShellListRows::displayName(int row) const
{
    return shell::Namespace::displayName(listing_, entry(row), [this] { return folder_; });
}

bool ShellListRows::canRename(int row) const
{
    // The range check comes first because itemId() indexes order_ unchecked.
    return row >= 0 && row < rowCount() && shell::FileOperations::isMovable(itemId(row));
}

std::string ShellListRows::key(int row) const
{
    return listRowKey(kind(row), listing_.key(entry(row)));
}

int ShellListRows::rowOfKey(std::string_view wanted) const
{
    // An empty key has no kind byte to take off.
    if (wanted.empty())
        return -1;
    const char kindByte = wanted.front();
    wanted.remove_prefix(1);
    // Walks all rows in the worst case, comparing views in place; the kind byte is checked first.
    for (int row = 0; row < rowCount(); ++row) {
        if (static_cast<char>(kind(row)) == kindByte && listing_.key(entry(row)) == wanted)
            return row;
    }
    return -1;
}

} // namespace framework
