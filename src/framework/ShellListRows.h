// The rows of the file list: the items of one folder, the namespace's own items first, then
// folders, then everything else, each group in natural name order. A folder is filled from its
// names and folder flags alone, read and sorted on a worker thread; what a shown row displays
// beyond its name (size, date, type, icon) is the view's to work out, for the rows it shows.
// Entries whose kind the listing leaves unsettled (links, unknown types) show at once as files
// and are asked apart (EntrySettler): a link into a hung mount holds back none of the rows, and
// each takes its kind, and its place among the folders, once known.
#pragma once

#include "framework/EntrySettler.h"
#include "framework/Lifetime.h"
#include "framework/ListViewState.h"
#include "framework/TaskRunner.h"
#include "shell/ItemIdList.h"
#include "shell/Namespace.h"
#include "shell/SortedFolder.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// What the view hears when the rows change: all of them at once, for a new folder or a re-read.
class ShellListListener
{
public:
    virtual ~ShellListListener() = default;
    virtual void rowsAboutToBeReset() = 0;
    virtual void rowsReset() = 0;
};

class ShellListRows
{
public:
    ShellListRows();
    ~ShellListRows();
    ShellListRows(const ShellListRows &) = delete;
    ShellListRows &operator=(const ShellListRows &) = delete;

    void setListener(ShellListListener *listener) { listener_ = listener; }
    // Runs when the rows of a read are in (also after a read that failed: then there are none).
    std::function<void()> onFolderShown;
    // Runs when a read that went on in the background is about to be shown, while the old rows
    // (and what is selected among them) are still there.
    std::function<void()> onAboutToShowRead;
    // Runs around a change that keeps the rows' items but may move them (kinds that came in):
    // apply() makes it; the view keeps its selection and current row by key around it.
    std::function<void(const std::function<void()> &apply)> onRowsRearranging;

    // Reads the folder and shows its items (none when it cannot be read). A read that takes longer
    // than the read wait goes on in the background: another folder's rows go at once (they must not
    // stand for items of the new folder even for a moment), the same folder's stay, and
    // onFolderShown tells when the new rows are in.
    // restore: the selection and current row to find again among the new rows (a refresh); the
    // reading thread finds them (the window never walks a million keys), and restored() holds
    // where they are once the rows are in. Only a state of the folder read counts.
    // beforeRead, when given, runs on the reading thread first (it waits for the folder's watch).
    void setFolder(const shell::ItemIdList &folder, std::shared_ptr<const ListViewState> restore = nullptr,
                   std::function<void()> beforeRead = {});
    const shell::ItemIdList &folder() const { return folder_; }
    // Where the last read found the state it was given (no rows and no current row when none).
    const RestoredSelection &restored() const { return restored_; }
    bool readable() const { return readable_; }
    // What the list shows in place of rows when its folder could not be read, with the system's
    // reason ("This folder cannot be read: Permission denied"); empty while it could.
    std::string unreadableText() const;

    bool isReading() const { return pending_ != nullptr; }
    // Blocks until the read under way is in (or ms have passed; negative: no limit); true when no
    // read is pending any more.
    bool waitForRead(int ms = -1);
    // How long setFolder waits for a read before it lets the rows arrive later: folders that read
    // quickly appear at once, without an empty flash; big or slow ones never freeze the window.
    void setReadWait(int ms) { readWait_ = ms; }
    // What reads a folder (the namespace by default); tests put in one they can hold.
    using Reader = std::function<shell::SortedFolder(const shell::ItemIdList &)>;
    void setReader(Reader reader) { reader_ = std::move(reader); }
    // What tells an unsettled entry's kind; tests put in one they can hold.
    void setKindAsk(EntrySettler::Ask ask) { settler_->setAsk(std::move(ask)); }
    // Whether kinds of the shown rows are still being asked.
    bool isSettling() const { return unsettled_ != 0; }

    // What a view works out of a folder beside its rows, off the GUI thread, so that showing the
    // rows asks the disk nothing more (the Windows list binds the folder for its columns there:
    // bound on the GUI thread while a big folder was read, the bind waited for the read). It
    // runs for every read, on a reader thread of its own beside the folder's reader, and the
    // rows come once both are done; a view derives its answer from Companion.
    struct Companion {
        virtual ~Companion() = default;
    };
    using CompanionWork = std::function<std::shared_ptr<const Companion>(const shell::ItemIdList &)>;
    void setCompanionWork(CompanionWork work) { companionWork_ = std::move(work); }
    // The companion's answer for the read whose rows are shown; null for the rows shown while
    // another folder is being read (none yet) and where no companion work is set.
    const std::shared_ptr<const Companion> &companion() const { return companion_; }

    int rowCount() const { return static_cast<int>(order_.size()); }
    // A row's item as the namespace knows it: every action goes through these, never through the
    // shown text, which may have replaced bytes that are not valid UTF-8.
    std::string_view rawName(int row) const { return listing_.name(entry(row)); }
    shell::ItemKind kind(int row) const { return listing_.entries[entry(row)].kind; }
    std::uint8_t flags(int row) const { return listing_.entries[entry(row)].flags; }
    bool isFolder(int row) const { return flags(row) & shell::IsFolder; }
    shell::ItemIdList itemId(int row) const { return folder_.child(kind(row), rawName(row)); }
    // The row's text (UTF-8).
    std::string displayName(int row) const;
    // What tells a row's item from the others across two reads of the folder.
    std::string key(int row) const;
    // The row of a key; -1 when none has it. Allocates nothing.
    int rowOfKey(std::string_view key) const;
    // Whether the row's item may take a new name (a trash's items, volumes and the namespace's
    // own items cannot); asks the shell on Windows.
    bool canRename(int row) const;

    // The listing behind the rows, by entry (the order the folder gave them).
    const shell::FolderListing &listing() const { return listing_; }
    std::uint32_t entry(int row) const { return order_[static_cast<std::size_t>(row)]; }

private:
    struct PendingRead;

    void show(shell::SortedFolder &&content, RestoredSelection &&restored, std::shared_ptr<const Companion> companion,
              EntrySettler::Settling &&inFlight = {});
    // On the worker that finishes a part of the job, with its lock held: the last part hands
    // the job over to the GUI thread (rows is reached there only while it lives).
    static void partFinished(ShellListRows *rows, const std::shared_ptr<PendingRead> &job, Lifetime::Token token);
    void readDone(const std::shared_ptr<PendingRead> &job);
    void applyPendingRead();
    void startSettling(EntrySettler::Settling &&inFlight);
    void settled(std::vector<EntrySettler::Answer> &&answers);

    shell::ItemIdList folder_;
    bool readable_ = true;
    shell::FolderListing listing_;
    std::vector<std::uint32_t> order_; // row → entry
    RestoredSelection restored_;
    ShellListListener *listener_ = nullptr;
    Reader reader_;
    CompanionWork companionWork_;
    std::shared_ptr<const Companion> companion_;
    std::shared_ptr<PendingRead> pending_;
    int readWait_ = 50;
    Lifetime lifetime_;
    std::size_t unsettled_ = 0; // entries of the shown listing whose kind is still asked
    Lifetime settleLifetime_;   // renewed with every new listing: older kinds find nothing
    std::shared_ptr<EntrySettler> settler_ = std::make_shared<EntrySettler>(); // shared with the reads
    EntrySettler::Settling settling_;
    // A thread for each read under way, so a slow folder never holds up the next; a read that is
    // no longer wanted finishes on its own, or never (a hung disk), and is dropped.
    static constexpr int kMaxReaders = 8;
    TaskRunner readers_;
};

// Builds a row key from a listing entry, the same way ShellListRows::key does.
std::string listRowKey(shell::ItemKind kind, std::string_view entryKey);
// The same into out, reusing its storage.
void listRowKey(shell::ItemKind kind, std::string_view entryKey, std::string &out);

} // namespace framework
