// One read of a folder in the order a pane shows it: the items the namespace keeps in its own
// order (IsShellOrdered), then folders, then everything else, each group in natural order of
// their labels. Pure work on plain data, so it can run on a worker thread while the GUI stays
// responsive (on Windows readSortedFolder calls the shell, which is fine on a worker too).
#pragma once

#include "shell/ItemIdList.h"
#include "shell/Namespace.h"

#include <cstdint>
#include <vector>

namespace shell {

struct SortedFolder {
    ItemIdList folder;
    bool readable = false;             // false: the folder could not be read (no entries)
    FolderListing listing;             // in the order the folder gave them
    std::vector<std::uint32_t> order;  // shown position → entry of listing
};

SortedFolder readSortedFolder(const ItemIdList &folder);

// Sorts the entries of a listing as above; exposed for listings that come from elsewhere.
// threads: 0 lets a big listing use two threads (keys built and halves sorted side by side,
// then merged); 1 or 2 forces that many. Every split gives the same order, which is total:
// entries equal in every respect keep the listing's order.
std::vector<std::uint32_t> sortedOrder(const FolderListing &listing, unsigned threads = 0);

} // namespace shell
