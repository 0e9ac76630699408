/*
 * Builds, copies and walks identifier lists held as one byte string of size-prefixed steps. The
 * walks start at offset 0 and add each step's size until they read a zero size, so they all rely
 * on the closing two bytes being there. What lies inside a step is left to stepOverhead(),
 * appendStep() and readStep().
 */
#include "shell/ItemIdList.h"

#include "shell/ItemIdListStep.h"

#include <cstring>

namespace shell {
namespace {

constexpr std::size_t kMaxStep = 0xFFFF;

// Low byte first: 05 01 gives 0x0105, 261. Going through unsigned char keeps bytes above 0x7F from
// turning negative.
std::uint16_t readSize(const char *p)
{
    unsigned char lo = static_cast<unsigned char>(p[0]);
    unsigned char hi = static_cast<unsigned char>(p[1]);
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

} // namespace

ItemIdList::ItemIdList()
    : bytes_(2, '\0')
{
}

ItemIdList ItemIdList::fromRaw(winapi::LPCITEMIDLIST pidl)
{
    ItemIdList id;
    if (!pidl)
        return id;
    const char *p = reinterpret_cast<const char *>(pidl);
    std::size_t total = 0;
    for (;;) {
        std::uint16_t cb = readSize(p + total);
        if (cb == 0)
            break;
        // A size too small to cover the step's own header cannot be trusted for walking on, so the
        // whole list is dropped, not just its tail.
        if (cb < stepOverhead())
            return ItemIdList();
        total += cb;
    }
    id.bytes_.assign(p, total + 2);
    return id;
}

winapi::LPITEMIDLIST ItemIdList::toRawCopy() const
{
    // The caller owns the copy and releases it with CoTaskMemFree; null when the allocation fails.
    void *copy = winapi::CoTaskMemAlloc(bytes_.size());
    if (copy)
        std::memcpy(copy, bytes_.data(), bytes_.size());
    return static_cast<winapi::LPITEMIDLIST>(copy);
}

const winapi::ITEMIDLIST *ItemIdList::raw() const
{
    return reinterpret_cast<const winapi::ITEMIDLIST *>(bytes_.data());
}

std::size_t ItemIdList::depth() const
{
    std::size_t n = 0;
    for (std::size_t at = 0; readSize(bytes_.data() + at) != 0; at += readSize(bytes_.data() + at))
        ++n;
    return n;
}

// The names are views into bytes_, so this list must outlive the returned steps and stay
// unchanged.
std::vector<ItemStep> ItemIdList::steps() const
{
    std::vector<ItemStep> out;
    for (std::size_t at = 0;;) {
        std::uint16_t cb = readSize(bytes_.data() + at);
        if (cb == 0)
            break;
        out.push_back(readStep(bytes_.data() + at, cb));
        at += cb;
    }
    return out;
}

ItemStep ItemIdList::last() const
{
    std::size_t at = 0;
    std::size_t lastAt = 0;
    while (readSize(bytes_.data() + at) != 0) {
        lastAt = at;
        at += readSize(bytes_.data() + at);
    }
    return readStep(bytes_.data() + lastAt, readSize(bytes_.data() + lastAt));
}

ItemIdList ItemIdList::parent() const
{
    if (isDesktop())
        return *this;
    std::size_t at = 0;
    std::size_t lastAt = 0;
    while (readSize(bytes_.data() + at) != 0) {
        lastAt = at;
        at += readSize(bytes_.data() + at);
    }
    ItemIdList p;
    p.bytes_.assign(bytes_.data(), lastAt);
    p.bytes_.append(2, '\0');
    return p;
}

ItemIdList ItemIdList::child(ItemKind kind, std::string_view name) const
{
    ItemIdList c;
    // A size of 0x10000 would be stored as 0 in 16 bits and read back as the end of the list.
    if (name.size() + stepOverhead() > kMaxStep)
        name = name.substr(0, kMaxStep - stepOverhead()); // cannot happen for real names (NAME_MAX)
    // Drops our terminator, so that the new step follows the last one directly. On Linux, "ab"
    // under the desktop becomes a step of size 5, and the list is 7 bytes long.
    c.bytes_.assign(bytes_.data(), bytes_.size() - 2);
    appendStep(c.bytes_, kind, name);
    c.bytes_.append(2, '\0');
    return c;
}

bool ItemIdList::startsWith(const ItemIdList &ancestor) const
{
    std::size_t prefix = ancestor.bytes_.size() - 2;
    if (prefix > bytes_.size() - 2 || bytes_.compare(0, prefix, ancestor.bytes_, 0, prefix) != 0)
        return false;
    // The prefix must end on a step boundary: walk our steps up to it.
    std::size_t at = 0;
    // Cannot run past our terminator, since prefix is at most bytes_.size() - 2. For the desktop
    // as ancestor prefix is 0, so every list starts with it.
    while (at < prefix)
        at += readSize(bytes_.data() + at);
    return at == prefix;
}

} // namespace shell
