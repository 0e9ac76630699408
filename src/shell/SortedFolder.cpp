#include "shell/SortedFolder.h"

#include "shell/NaturalCompare.h"
#include "system/MemoryPages.h"
#include "system/Worker.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
namespace {

enum Rank : std::uint32_t { ShellOrdered = 0, Folder = 1, OtherItem = 2 };

Rank rankOf(const FolderListing::Entry &entry)
{
    if (entry.flags & IsShellOrdered)
        return ShellOrdered;
    return (entry.flags & IsFolder) ? Folder : OtherItem;
}

// The collation keys of one stretch of entries, all in one block (design: a natural compare
// inside the sort costs several times more than building each key once).
class KeyBlock
{
public:
    // Room for the keys of entries [from, to), so that building them seldom allocates more. The
    // sort's buffers are written whole, so their pages are mapped in one call each: page by page,
    // the first touches of fresh memory cost more than the keys.
    void reserve(const FolderListing &listing, std::uint32_t from, std::uint32_t to)
    {
        first_ = from;
        const std::size_t n = to - from;
        const std::size_t textBytes = listing.labelSpans.empty() ? listing.names.size() : listing.labels.size();
        // A key is about its name's length, plus two bytes per digit run.
        room_ = listing.size() ? textBytes / listing.size() * n + n * 6 : 0;
        bytes_ = std::make_unique_for_overwrite<unsigned char[]>(room_);
        sys::populatePages(bytes_.get(), room_);
        sys::resizeMappedIn(start_, n + 1);
    }
    void build(const FolderListing &listing)
    {
        const std::size_t n = start_.size() - 1;
        std::size_t used = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string_view label = listing.label(first_ + i);
            if (room_ - used < naturalKeyRoom(label.size()))
                grow(used, used + naturalKeyRoom(label.size()));
            start_[i] = static_cast<std::uint32_t>(used);
            used += writeNaturalKey(label, bytes_.get() + used);
        }
        start_[n] = static_cast<std::uint32_t>(used);
    }
    std::string_view of(std::uint32_t entry) const
    {
        const std::uint32_t i = entry - first_;
        return std::string_view(reinterpret_cast<const char *>(bytes_.get()) + start_[i], start_[i + 1] - start_[i]);
    }

private:
    void grow(std::size_t used, std::size_t atLeast)
    {
        const std::size_t room = std::max(2 * room_, atLeast);
        auto bytes = std::make_unique_for_overwrite<unsigned char[]>(room);
        if (used)
            std::memcpy(bytes.get(), bytes_.get(), used);
        bytes_ = std::move(bytes);
        room_ = room;
    }

    std::uint32_t first_ = 0;
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t room_ = 0;
    std::vector<std::uint32_t> start_; // per entry of the stretch, and one past the last
};

struct SortItem {
    std::uint64_t prefix;     // the key's first eight bytes
    std::uint64_t nextPrefix; // and the eight after: numbered names share their first eight
    std::uint32_t rank;
    std::uint32_t entry;
};

// Sorts one stretch of entries: its keys are built and its items sorted by one thread. Its
// memory is taken by the thread that makes it: a helper thread's own malloc arena would keep
// tens of megabytes after the sort for as long as the program runs.
class Part
{
public:
    Part(const FolderListing &listing, std::uint32_t from, std::uint32_t to)
        : listing_(listing)
        , from_(from)
        , to_(to)
    {
        keys_.reserve(listing, from, to);
        sys::resizeMappedIn(items_, to - from);
    }

    void run()
    {
        keys_.build(listing_);
        for (std::uint32_t i = from_; i < to_; ++i) {
            const Rank rank = rankOf(listing_.entries[i]);
            const std::string_view key = keys_.of(i);
            if (rank == ShellOrdered)
                items_[i - from_] = {0, 0, rank, i};
            else
                items_[i - from_] = {naturalKeyPrefix(key), key.size() > 8 ? naturalKeyPrefix(key.substr(8)) : 0, rank, i};
        }
        // Nearly all comparisons end at the rank or the prefixes: those stay inline in the
        // sort, and only ties look up the keys. The prefixes order as the keys do (a key is
        // padded with zero bytes, which no longer key's bytes come before).
        std::sort(items_.begin(), items_.end(), [this](const SortItem &a, const SortItem &b) {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            if (a.nextPrefix != b.nextPrefix)
                return a.nextPrefix < b.nextPrefix;
            return tieBefore(a, b);
        });
    }

    const std::vector<SortItem> &items() const { return items_; }
    std::string_view key(std::uint32_t entry) const { return keys_.of(entry); }

    // The order of the whole list; a and b may come from two parts.
    bool before(const SortItem &a, std::string_view aKey, const SortItem &b, std::string_view bKey) const
    {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == ShellOrdered) // e.g. Home, Computer, Network, Trash on the Linux desktop
            return a.entry < b.entry;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (const int byKey = aKey.compare(bKey))
            return byKey < 0;
        // Labels that differ only where the keys fold them together; then the names, which
        // tell apart even items the shell shows under one label; then the listing's order, so
        // that any split of the work gives the same order.
        if (const int byLabel = listing_.label(a.entry).compare(listing_.label(b.entry)))
            return byLabel < 0;
        if (const int byName = listing_.name(a.entry).compare(listing_.name(b.entry)))
            return byName < 0;
        return a.entry < b.entry;
    }

private:
    // before() for two items of this part whose ranks and prefixes are equal; kept out of line
    // so that the sort's inner loop stays small.
    [[gnu::noinline]] bool tieBefore(const SortItem &a, const SortItem &b) const
    {
        return before(a, keys_.of(a.entry), b, keys_.of(b.entry));
    }

    const FolderListing &listing_;
    std::uint32_t from_;
    std::uint32_t to_;
    KeyBlock keys_;
    std::vector<SortItem> items_;
};

// Below this many entries a second thread costs more than it saves.
constexpr std::size_t kSplitFrom = 20000;

} // namespace

std::vector<std::uint32_t> sortedOrder(const FolderListing &listing, unsigned threads)
{
    const auto n = static_cast<std::uint32_t>(listing.size());
    if (threads == 0)
        threads = (n >= kSplitFrom && sys::processorCount() >= 2) ? 2 : 1;
    std::vector<std::uint32_t> order;
    sys::resizeMappedIn(order, n);
    if (threads < 2 || n < 2) {
        Part whole(listing, 0, n);
        whole.run();
        for (std::uint32_t i = 0; i < n; ++i)
            order[i] = whole.items()[i].entry;
        return order;
    }
    // Two halves sorted side by side, then merged: the merge is one pass.
    const std::uint32_t middle = n / 2;
    Part low(listing, 0, middle);
    Part high(listing, middle, n);
    // Where no thread is to be had, the helper's half runs first: the same order.
    const sys::WorkerRun helper([&high] { high.run(); });
    try {
        low.run();
    } catch (...) {
        helper.wait(); // it works on this frame's memory
        throw;
    }
    helper.wait();
    const std::vector<SortItem> &a = low.items();
    const std::vector<SortItem> &b = high.items();
    std::size_t i = 0, j = 0, k = 0;
    while (i < a.size() && j < b.size()) {
        if (low.before(b[j], high.key(b[j].entry), a[i], low.key(a[i].entry)))
            order[k++] = b[j++].entry;
        else
            order[k++] = a[i++].entry;
    }
    for (; i < a.size(); ++i)
        order[k++] = a[i].entry;
    for (; j < b.size(); ++j)
        order[k++] = b[j].entry;
    return order;
}

SortedFolder readSortedFolder(const ItemIdList &folder)
{
    SortedFolder result;
    result.folder = folder;
    result.readable = Namespace::list(folder, ListWhat::Everything, result.listing);
    result.order = sortedOrder(result.listing);
    return result;
}

} // namespace shell
