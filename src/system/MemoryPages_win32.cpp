#include "system/MemoryPages.h"

namespace sys {

// On Windows the pages are left to the first writes.
void populatePages(void *, std::size_t) noexcept {}

} // namespace sys
