#include "shell/SortedFolder.h"

#include "shell/NaturalCompare.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace shell {
namespace {

enum Rank : std::uint32_t { ShellOrdered = 0, Folder = 1, OtherItem = 2 };

Rank rankOf(const FolderListing::Entry &entry)
{
    if (entry.flags & IsShellOrdered)
        return ShellOrdered;
    return (entry.flags & IsFolder) ? Folder : OtherItem;
}

} // namespace

std::vector<std::uint32_t> sortedOrder(const FolderListing &listing)
{
    // Collation keys once per name (design: a natural compare inside the sort costs several
    // times more), all in one block.
    const std::size_t n = listing.size();
    std::string keys;
    keys.reserve((listing.labelSpans.empty() ? listing.names.size() : listing.labels.size()) + n * 2);
    std::vector<std::uint32_t> keyStart(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        keyStart[i] = static_cast<std::uint32_t>(keys.size());
        appendNaturalKey(listing.label(i), keys);
    }
    keyStart[n] = static_cast<std::uint32_t>(keys.size());
    auto keyOf = [&](std::uint32_t i) {
        return std::string_view(keys.data() + keyStart[i], keyStart[i + 1] - keyStart[i]);
    };

    struct SortItem {
        std::uint64_t prefix;
        std::uint32_t rank;
        std::uint32_t entry;
    };
    std::vector<SortItem> items(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const Rank rank = rankOf(listing.entries[i]);
        items[i] = {rank == ShellOrdered ? 0 : naturalKeyPrefix(keyOf(i)), rank, i};
    }
    std::sort(items.begin(), items.end(), [&](const SortItem &a, const SortItem &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == ShellOrdered) // e.g. Home, Computer, Network, Trash on the Linux desktop
            return a.entry < b.entry;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (const int byKey = keyOf(a.entry).compare(keyOf(b.entry)))
            return byKey < 0;
        // Labels that differ only where the keys fold them together; then the names, which
        // tell apart even items the shell shows under one label.
        if (const int byLabel = listing.label(a.entry).compare(listing.label(b.entry)))
            return byLabel < 0;
        return listing.name(a.entry) < listing.name(b.entry);
    });
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].entry;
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
