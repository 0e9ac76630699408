#include "framework/RowDetails.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace framework {
namespace {

// Rows asked in one turn beyond this go as several batches, so that a screenful is never held
// up behind thousands asked at once (a select-all's accessibility walk, say).
constexpr std::size_t kBatchRows = 256;
constexpr std::uint32_t kNoTexts = 0xFFFFFFFFu;

} // namespace

struct RowDetails::Batch {
    std::uint64_t generation = 0;
    Opener opener;
    shell::ItemIdList folder;
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<std::uint32_t> entries;
    std::string names; // copied: the listing may be replaced while the batch is read
    struct Item {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        shell::ItemKind kind;
        std::uint8_t flags;
    };
    std::vector<Item> items;
};

struct RowDetails::Answer {
    std::uint64_t generation = 0;
    std::vector<int> rows;
    std::vector<std::uint32_t> entries;
    std::vector<shell::ItemStatus> statuses;
    std::vector<int> icons;
    std::vector<std::uint32_t> textOffsets; // into texts
    std::string texts;
};

// A batch being read: its items go out one at a time to whichever reader is free, so that one
// stuck in a hung disk holds up none of its neighbours.
struct RowDetails::Work {
    Batch batch;
    Lifetime::Token token; // of the rows the batch was asked for
    std::size_t next = 0; // the next item to hand out
    std::size_t done = 0;
    std::vector<std::uint8_t> read;   // per item: its details are in
    std::vector<std::uint8_t> posted; // per item: sent back
    std::vector<shell::EntryDetails> details;
};

struct RowDetails::Queue {
    std::mutex lock;                         // guards the works and everything in them
    std::vector<std::shared_ptr<Work>> works; // with items to hand out, the newest last
    std::atomic<std::uint64_t> generation{0};
};

RowDetails::Block::Block()
{
    std::fill(std::begin(key), std::end(key), kNoKey);
    std::fill(std::begin(icon), std::end(icon), -1);
}

RowDetails::RowDetails(const ShellListRows &rows, int readers)
    : rows_(rows)
    , opener_(&shell::openDetailColumns)
    , queue_(std::make_shared<Queue>())
    , readers_(readers)
{
}

RowDetails::~RowDetails()
{
    const std::lock_guard hold(queue_->lock);
    queue_->works.clear();
    ++queue_->generation;
}

void RowDetails::reset(std::vector<int> columns)
{
    columns_ = std::move(columns);
    blocks_.clear();
    blocks_.resize((rows_.listing().size() + kBlockSize - 1) >> kBlockBits);
    texts_.clear();
    wanted_.clear();
    unanswered_ = 0;
    asked_ = 0;
    ++generation_;
    lifetime_.renew();
    const std::lock_guard hold(queue_->lock);
    queue_->works.clear();
    queue_->generation = generation_;
}

RowDetails::Block *RowDetails::blockOf(std::uint32_t entry) const
{
    const std::size_t at = entry >> kBlockBits;
    return at < blocks_.size() ? blocks_[at].get() : nullptr;
}

RowDetails::Block &RowDetails::madeBlockOf(std::uint32_t entry)
{
    const std::size_t at = entry >> kBlockBits;
    if (at >= blocks_.size())
        blocks_.resize(at + 1);
    std::unique_ptr<Block> &block = blocks_[at];
    if (!block)
        block = std::make_unique<Block>();
    return *block;
}

bool RowDetails::ready(int row)
{
    if (row < 0 || row >= rows_.rowCount())
        return false;
    const std::uint32_t entry = rows_.entry(row);
    Block &block = madeBlockOf(entry);
    std::uint8_t &state = block.state[entry & (kBlockSize - 1)];
    if (state & Known)
        return true;
    if (state & Asked)
        return false;
    state |= Asked;
    ++asked_;
    if (wanted_.empty())
        answerOnGuiThread(turnLifetime_.token(), [this, generation = generation_] {
            if (generation == generation_)
                sendWanted();
        });
    wanted_.push_back(static_cast<std::uint32_t>(row));
    return false;
}

void RowDetails::sendWanted()
{
    if (wanted_.empty())
        return;
    const shell::FolderListing &listing = rows_.listing();
    std::vector<Batch> batches;
    for (std::size_t first = 0; first < wanted_.size(); first += kBatchRows) {
        Batch batch;
        batch.generation = generation_;
        batch.opener = opener_;
        batch.folder = rows_.folder();
        batch.columns = columns_;
        const std::size_t end = std::min(wanted_.size(), first + kBatchRows);
        for (std::size_t i = first; i < end; ++i) {
            const int row = static_cast<int>(wanted_[i]);
            const std::uint32_t entry = rows_.entry(row);
            const std::string_view name = listing.name(entry);
            batch.rows.push_back(row);
            batch.entries.push_back(entry);
            batch.items.push_back({static_cast<std::uint32_t>(batch.names.size()), static_cast<std::uint32_t>(name.size()),
                                   listing.entries[entry].kind, listing.entries[entry].flags});
            batch.names.append(name);
        }
        batches.push_back(std::move(batch));
    }
    wanted_.clear();
    // The first rows asked are the top of what is shown: they go last, to be served first.
    std::reverse(batches.begin(), batches.end());
    {
        const std::lock_guard hold(queue_->lock);
        for (Batch &batch : batches) {
            auto work = std::make_shared<Work>();
            const std::size_t n = batch.items.size();
            unanswered_ += static_cast<int>(n);
            work->batch = std::move(batch);
            work->token = lifetime_.token();
            work->read.assign(n, 0);
            work->posted.assign(n, 0);
            work->details.resize(n);
            queue_->works.push_back(std::move(work));
        }
    }
    // Two readers for each batch: while one is stuck on an item, the other goes on.
    for (std::size_t i = 0; i < 2 * batches.size(); ++i)
        readers_.post([queue = queue_, self = this] { serve(queue, self); });
}

void RowDetails::serve(const std::shared_ptr<Queue> &queue, RowDetails *self)
{
    using Clock = std::chrono::steady_clock;
    // A reader keeps its own opened folder for the batch it is on.
    std::shared_ptr<Work> openFor;
    std::unique_ptr<shell::DetailColumns> reader;
    for (;;) {
        std::shared_ptr<Work> work;
        std::size_t item = 0;
        {
            const std::lock_guard hold(queue->lock);
            if (queue->works.empty())
                return;
            work = queue->works.back(); // the newest first
            // Rows replaced meanwhile: what is left of the batch would be dropped anyway.
            if (work->batch.generation != queue->generation)
                return;
            item = work->next++;
            if (work->next == work->batch.items.size())
                queue->works.pop_back();
        }
        if (openFor != work) {
            reader = work->batch.opener(work->batch.folder, work->batch.columns);
            openFor = work;
        }
        const Batch::Item &ask = work->batch.items[item];
        shell::EntryDetails details;
        const Clock::time_point started = Clock::now();
        reader->read({std::string_view(work->batch.names).substr(ask.nameOffset, ask.nameLength), ask.kind, ask.flags},
                     details);
        // A slow item sends what is in at once: its neighbours need not wait for the batch's end.
        const bool slow = Clock::now() - started > std::chrono::milliseconds(10);
        Answer answer;
        {
            const std::lock_guard hold(queue->lock);
            if (work->batch.generation != queue->generation)
                return;
            work->details[item] = std::move(details);
            work->read[item] = 1;
            ++work->done;
            // Sent once every item is handed out (what another reader still reads comes with its
            // own answer), or at once after a slow item.
            if (!slow && work->next < work->batch.items.size())
                continue;
            answer.generation = work->batch.generation;
            for (std::size_t i = 0; i < work->batch.items.size(); ++i) {
                if (!work->read[i] || work->posted[i])
                    continue;
                work->posted[i] = 1;
                const shell::EntryDetails &in = work->details[i];
                answer.rows.push_back(work->batch.rows[i]);
                answer.entries.push_back(work->batch.entries[i]);
                answer.statuses.push_back(in.status);
                answer.icons.push_back(in.icon);
                answer.textOffsets.push_back(in.texts.empty() ? kNoTexts : static_cast<std::uint32_t>(answer.texts.size()));
                answer.texts.append(in.texts);
            }
        }
        if (answer.rows.empty())
            continue;
        // self is reached only while the token's owner, self itself, lives.
        answerOnGuiThread(work->token, [self, answer = std::move(answer)] { self->take(answer); });
    }
}

void RowDetails::take(const Answer &answer)
{
    if (answer.generation != generation_)
        return;
    unanswered_ -= static_cast<int>(answer.rows.size());
    std::vector<int> rows;
    rows.reserve(answer.rows.size());
    for (std::size_t i = 0; i < answer.entries.size(); ++i) {
        const std::uint32_t entry = answer.entries[i];
        Block &block = madeBlockOf(entry);
        const std::uint32_t at = entry & (kBlockSize - 1);
        const shell::ItemStatus &status = answer.statuses[i];
        block.state[at] |= Known | (status.ok ? Ok : 0) | (status.dangling ? Dangling : 0);
        block.kind[at] = static_cast<std::uint8_t>(status.kind);
        block.size[at] = status.size;
        block.modified[at] = status.modified;
        if (answer.icons[i] >= 0)
            block.icon[at] = answer.icons[i];
        if (answer.textOffsets[i] == kNoTexts) {
            block.texts[at] = kNoTexts;
        } else {
            block.texts[at] = static_cast<std::uint32_t>(texts_.size());
            const std::size_t end = i + 1 < answer.entries.size() && answer.textOffsets[i + 1] != kNoTexts
                                        ? answer.textOffsets[i + 1]
                                        : answer.texts.size();
            texts_.append(answer.texts, answer.textOffsets[i], end - answer.textOffsets[i]);
        }
        rows.push_back(answer.rows[i]);
    }
    std::sort(rows.begin(), rows.end());
    if (onArrived && !rows.empty())
        onArrived(rows);
}

shell::ItemStatus RowDetails::status(std::uint32_t entry) const
{
    shell::ItemStatus status;
    const Block *block = blockOf(entry);
    if (!block)
        return status;
    const std::uint32_t at = entry & (kBlockSize - 1);
    const std::uint8_t state = block->state[at];
    if (!(state & Known) || !(state & Ok))
        return status;
    status.ok = true;
    status.dangling = state & Dangling;
    status.kind = static_cast<shell::FileKind>(block->kind[at]);
    status.size = block->size[at];
    status.modified = block->modified[at];
    return status;
}

int RowDetails::icon(std::uint32_t entry) const
{
    const Block *block = blockOf(entry);
    return block ? block->icon[entry & (kBlockSize - 1)] : -1;
}

void RowDetails::setIcon(std::uint32_t entry, int icon)
{
    madeBlockOf(entry).icon[entry & (kBlockSize - 1)] = icon;
}

std::string_view RowDetails::text(std::uint32_t entry, std::size_t index) const
{
    const Block *block = blockOf(entry);
    const std::uint32_t at = entry & (kBlockSize - 1);
    if (!block || !(block->state[at] & Known) || block->texts[at] == kNoTexts)
        return {};
    std::size_t offset = block->texts[at];
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t end = texts_.find('\0', offset);
        if (end == std::string::npos)
            return {};
        offset = end + 1;
    }
    const std::size_t end = texts_.find('\0', offset);
    if (end == std::string::npos)
        return {};
    return std::string_view(texts_).substr(offset, end - offset);
}

std::uint16_t RowDetails::key(std::uint32_t entry) const
{
    const Block *block = blockOf(entry);
    return block ? block->key[entry & (kBlockSize - 1)] : kNoKey;
}

void RowDetails::setKey(std::uint32_t entry, std::uint16_t key)
{
    madeBlockOf(entry).key[entry & (kBlockSize - 1)] = key;
}

} // namespace framework
