// The natural order must be a strict weak ordering (the sort relies on it) and the sort keys
// must give the same order as the comparison.
#include "FuzzInput.h"

#include "shell/NaturalCompare.h"

#include <cstring>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int keyOrder(const std::string &a, const std::string &b)
{
    const int bytes = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return bytes != 0 ? sign(bytes) : sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto names = fuzz::parts(data, size, 3);
    const std::string_view a = names[0], b = names[1], c = names[2];
    const int ab = sign(shell::naturalCompare(a, b));
    const int bc = sign(shell::naturalCompare(b, c));
    const int ac = sign(shell::naturalCompare(a, c));
    fuzz::check(shell::naturalCompare(a, a) == 0);
    fuzz::check(ab == -sign(shell::naturalCompare(b, a)));
    fuzz::check((ab == 0) == (a == b)); // zero only for byte-equal names
    if (ab < 0 && bc < 0)
        fuzz::check(ac < 0);
    if (ab > 0 && bc > 0)
        fuzz::check(ac > 0);
    // The sort goes by the keys, then by the bytes where keys fold names together ("0", "00").
    const std::string ka = shell::naturalKey(a), kb = shell::naturalKey(b);
    const int byKeys = keyOrder(ka, kb);
    fuzz::check((byKeys != 0 ? byKeys : sign(a.compare(b))) == ab);
    const std::uint64_t pa = shell::naturalKeyPrefix(ka), pb = shell::naturalKeyPrefix(kb);
    if (pa != pb)
        fuzz::check((pa < pb) == (ab < 0));
    return 0;
}
