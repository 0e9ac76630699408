/*
 * Puts the entries of a listing in display order. One pass sends virtual items straight to the
 * result and builds sort keys for the rest, which are then sorted and appended.
 */
#include "framework/ShellTreeNameOrder.h"

#include "shell/NaturalCompare.h"

#include <algorithm>
#include <string>

namespace framework {
namespace {

bool isVirtual(const shell::FolderListing::Entry &entry)
{
    return entry.kind != shell::ItemKind::FileSystem && entry.kind != shell::ItemKind::Volume;
}

} // namespace

std::vector<std::uint32_t> ShellTreeNameOrder::sorted(const shell::FolderListing &listing)
{
    const std::size_t n = listing.size();
    std::vector<std::uint32_t> order;
    order.reserve(n);

    // All keys in one block, built once: a sort compares each name many times.
    std::string keys;
    keys.reserve(listing.names.size() + n * 2);
    std::vector<std::uint32_t> keyStart(n + 1, 0);
    struct SortName {
        std::uint64_t prefix;
        std::uint32_t entry;
    };
    std::vector<SortName> names;
    names.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // A virtual item adds no bytes, so its key is empty, but its start is still recorded
        // because it ends the key before it.
        keyStart[i] = static_cast<std::uint32_t>(keys.size());
        if (isVirtual(listing.entries[i])) {
            order.push_back(i);
            continue;
        }
        shell::appendNaturalKey(listing.name(i), keys);
        names.push_back({0, i});
    }
    keyStart[n] = static_cast<std::uint32_t>(keys.size());
    const auto keyOf = [&](std::uint32_t i) {
        return std::string_view(keys.data() + keyStart[i], keyStart[i + 1] - keyStart[i]);
    };
    // Done only after the pass above, since keyOf(i) needs keyStart[i + 1] and the finished block.
    for (SortName &name : names)
        name.prefix = shell::naturalKeyPrefix(keyOf(name.entry));

    // The integer prefix settles a comparison without reading the keys. Equal prefixes fall back
    // to the full keys and equal keys to the raw names, so different names never tie.
    std::sort(names.begin(), names.end(), [&](const SortName &a, const SortName &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (const int byKey = keyOf(a.entry).compare(keyOf(b.entry)))
            return byKey < 0;
        return listing.name(a.entry) < listing.name(b.entry);
    });
    for (const SortName &name : names)
        order.push_back(name.entry);
    return order;
}

bool ShellTreeNameOrder::less(std::string_view a, std::string_view b)
{
    return shell::naturalCompare(a, b) < 0;
}

} // namespace framework
