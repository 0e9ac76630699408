// The order in which a pane lists names: runs of digits compare by their value, letters compare
// with case aside, and equal-looking names fall back to their bytes so the order stays total.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// The sort key of a name: comparing two keys byte by byte (memcmp order, shorter first on a
// common prefix) gives the natural order of their names. Building the keys once and sorting them
// is several times faster than calling naturalCompare in the sort.
std::string naturalKey(std::string_view name);

// The most bytes the key of a name of nameBytes bytes can take (a lone digit's key takes three).
constexpr std::size_t naturalKeyRoom(std::size_t nameBytes)
{
    return 3 * nameBytes;
}

// Writes the key of name to out, which has room for naturalKeyRoom(name.size()) bytes, and
// returns its length: for many keys written one after another into one block, which then
// grows once and not once per key.
std::size_t writeNaturalKey(std::string_view name, unsigned char *out);

// The first eight bytes of a key as one number, in the same order: most comparisons of a sort
// end there and never touch the keys themselves.
std::uint64_t naturalKeyPrefix(std::string_view key);

// <0, 0 or >0 as a comes before, equals or follows b: the natural order, then the raw bytes.
// Zero only for byte-equal names. Allocates nothing.
int naturalCompare(std::string_view a, std::string_view b);

} // namespace shell
