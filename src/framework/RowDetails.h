// What the file list's rows show beyond their names, read off the GUI thread and kept by listing
// entry: the item's status (size, date, kind of file), the system's detail texts, an icon, and a
// key the pane keeps with the entry (its type). The pane's paint asks ready(row); a row that is
// not in yet is asked for and paints its name and empty details meanwhile. Nothing here reaches
// the file system on the GUI thread.
//
// The rows asked during one turn of the event loop go to the system part as one batch, the
// newest batch first: what the user scrolled to last is on screen, rows scrolled past come
// after. An answered batch is reported once through onArrived; where one of its items is slow
// (a mount point on a hung disk), what is in by then is reported at once, and the batch's other
// items go on on another thread. New rows (reset) and the pane's end drop every answer still to
// come; a read stuck in a hung disk is let go, never waited for. As many items as there are
// readers may hang at once; past that, the rows asked wait for a reader to come back.
//
// GUI thread only. Flat arrays by blocks of entries, made as rows are first asked: a million-entry
// folder of which a screenful is seen costs a few blocks.
#pragma once

#include "framework/Lifetime.h"
#include "framework/ShellListRows.h"
#include "framework/TaskRunner.h"
#include "shell/DetailColumns.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class RowDetails
{
public:
    // Makes the system part for a folder, on a worker thread (shell::openDetailColumns unless a
    // test puts in its own).
    using Opener = std::function<std::unique_ptr<shell::DetailColumns>(const shell::ItemIdList &folder,
                                                                       const std::vector<int> &columns)>;
    static constexpr std::uint16_t kNoKey = 0xFFFF;

    // readers: how many batches may be read at once (more than one, so that a batch stuck in a
    // hung disk holds up no other).
    explicit RowDetails(const ShellListRows &rows, int readers = 4);
    ~RowDetails(); // answers still to come are dropped; nothing is waited for
    RowDetails(const RowDetails &) = delete;
    RowDetails &operator=(const RowDetails &) = delete;

    // Runs with the rows of one answered batch, ascending, after their details are kept.
    std::function<void(const std::vector<int> &rows)> onArrived;
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // Forgets everything for the rows as they are now (a new folder, or the same read again).
    // columns: the system's numbers of the columns whose texts are wanted (Windows).
    void reset(std::vector<int> columns = {});

    // Whether the row's details are in; when not, they are asked for (once until reset).
    bool ready(int row);
    // Of an entry whose details are in.
    shell::ItemStatus status(std::uint32_t entry) const;
    // The row's icon: the system's, once in, where it gives one; else what the pane set; -1: none.
    int icon(std::uint32_t entry) const;
    void setIcon(std::uint32_t entry, int icon);
    // The text of the index-th asked column; empty when the system gave none.
    std::string_view text(std::uint32_t entry, std::size_t index) const;

    // The pane's own key for an entry, kNoKey until set (kept until reset).
    std::uint16_t key(std::uint32_t entry) const;
    void setKey(std::uint32_t entry, std::uint16_t key);

    // How many rows were asked for since reset (tests: only rows on screen are).
    int askedCount() const { return asked_; }
    // No batch is waiting or under way (tests wait for this).
    bool idle() const { return wanted_.empty() && unanswered_ == 0; }

private:
    struct Batch;
    struct Answer;
    struct Work;
    struct Queue;

    static constexpr std::uint32_t kBlockBits = 10;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    enum State : std::uint8_t { Asked = 1, Known = 2, Ok = 4, Dangling = 8 };
    struct Block {
        std::uint8_t state[kBlockSize] = {};
        std::uint8_t kind[kBlockSize];
        std::uint16_t key[kBlockSize];
        std::int32_t icon[kBlockSize];
        std::uint32_t texts[kBlockSize]; // offset into texts_
        std::int64_t size[kBlockSize];
        std::int64_t modified[kBlockSize];
        Block();
    };

    Block *blockOf(std::uint32_t entry) const;
    Block &madeBlockOf(std::uint32_t entry);
    void sendWanted();
    void take(const Answer &answer);
    static void serve(const std::shared_ptr<Queue> &queue, RowDetails *self);

    const ShellListRows &rows_;
    Opener opener_;
    std::vector<int> columns_;
    std::vector<std::unique_ptr<Block>> blocks_; // by entry >> kBlockBits
    std::string texts_;
    std::vector<std::uint32_t> wanted_; // rows asked this turn
    int unanswered_ = 0;                // rows sent whose answers have not come
    int asked_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Queue> queue_;
    Lifetime lifetime_;    // renewed by reset: answers for earlier rows are dropped
    Lifetime turnLifetime_; // the pane's own end only
    TaskRunner readers_;
};

} // namespace framework
