// Fresh memory the program is about to fill, mapped in ahead of the writes.
//
// The first write to each page of new memory costs a trap into the system; on a virtual machine
// that trap costs microseconds, several times what filling the page does. Asking for a whole
// buffer's pages at once maps them in one call, at a fraction of the cost per page. The same
// holds for memory that others allocate (the toolkit's row records of a big tree), which the
// heap can be asked to have mapped in before they come.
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

// Fixes the heap's policy for the whole program; call it once, early. Blocks of 128 KiB and more
// are mapped for themselves and go back to the system when freed, and the heap keeps no more
// than that of free memory at its top. These are the C library's starting values, which it
// would otherwise raise after the first big block is freed, up to keeping tens of megabytes
// for good. Returns false, and changes nothing, where the heap takes no such settings (Windows,
// a sanitizer's heap); a HeapReserve then does nothing either.
bool fixHeapPolicy() noexcept;

// For the span of a burst of allocations on this thread that grows blocks of megabytes (the
// toolkit's row records of a layout of tens of thousands of rows): up to bytes of them come
// from heap pages mapped in at the start in one call, not from fresh pages that each trap on
// their first write. The heap's free memory is used first, so less may be mapped. At the end
// the fixed policy returns, and what the heap kept goes back to the system with the next free.
// Capped at a few megabytes; on one thread at a time.
class HeapReserve
{
public:
    explicit HeapReserve(std::size_t bytes) noexcept;
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

private:
    bool raised_ = false;
};

} // namespace sys
