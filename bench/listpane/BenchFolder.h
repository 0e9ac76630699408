// A seeded test folder like the big ones users meet: numbered names in no order, a few folders
// and hidden files, files without extension, good, dangling and looping links, names that are
// not UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Fills folder (created; must not exist yet) with about count entries. Returns the number of
// entries made, or -1 with a message on stderr.
long generateFolder(const std::string &folder, long count, std::uint32_t seed);

} // namespace bench
