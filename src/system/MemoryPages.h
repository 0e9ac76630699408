// Fresh memory the program is about to fill, mapped in ahead of the writes.
//
// The first write to each page of new memory costs a trap into the system; on a virtual machine
// that trap costs microseconds, several times what filling the page does. Asking for a whole
// buffer's pages at once maps them in one call, at a fraction of the cost per page.
#pragma once

#include <cstddef>
#include <vector>

namespace sys {

// Maps in the whole pages of [data, data + bytes) for writing, so that filling them traps no
// more. Only the pages the range covers whole are mapped: the partial ones at its ends may be
// shared with other data and are left as they are. The contents stay as they were (fresh memory
// reads as zero). Does nothing where the system cannot do it (old kernels, Windows), or for
// ranges shorter than a few pages, where a call costs more than the traps it saves; any failure
// is silent: it only costs the traps.
void populatePages(void *data, std::size_t bytes) noexcept;

// Sizes a vector that is about to be filled to count elements, its pages mapped in first. The
// elements are value-initialised, as by resize().
template <typename T> void resizeMappedIn(std::vector<T> &items, std::size_t count)
{
    items.reserve(count);
    populatePages(items.data(), count * sizeof(T));
    items.resize(count);
}

} // namespace sys
