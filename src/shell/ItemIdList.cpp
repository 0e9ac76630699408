#include "shell/ItemIdList.h"

#include <cstring>

namespace shell {
namespace {

constexpr std::size_t kHeader = 3; // 16-bit size and the kind byte
constexpr std::size_t kMaxStep = 0xFFFF;

std::uint16_t readSize(const char *p)
{
    unsigned char lo = static_cast<unsigned char>(p[0]);
    unsigned char hi = static_cast<unsigned char>(p[1]);
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

void appendSize(std::string &out, std::size_t size)
{
    out.push_back(static_cast<char>(size & 0xFF));
    out.push_back(static_cast<char>((size >> 8) & 0xFF));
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
        if (cb < kHeader)
            return ItemIdList();
        total += cb;
    }
    id.bytes_.assign(p, total + 2);
    return id;
}

winapi::LPITEMIDLIST ItemIdList::toRawCopy() const
{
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

std::vector<ItemStep> ItemIdList::steps() const
{
    std::vector<ItemStep> out;
    for (std::size_t at = 0;;) {
        std::uint16_t cb = readSize(bytes_.data() + at);
        if (cb == 0)
            break;
        out.push_back({static_cast<ItemKind>(bytes_[at + 2]),
                       std::string_view(bytes_.data() + at + kHeader, cb - kHeader)});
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
    std::uint16_t cb = readSize(bytes_.data() + lastAt);
    return {static_cast<ItemKind>(bytes_[lastAt + 2]),
            std::string_view(bytes_.data() + lastAt + kHeader, cb - kHeader)};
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
    if (name.size() + kHeader > kMaxStep)
        name = name.substr(0, kMaxStep - kHeader); // cannot happen for real names (NAME_MAX)
    c.bytes_.assign(bytes_.data(), bytes_.size() - 2);
    appendSize(c.bytes_, name.size() + kHeader);
    c.bytes_.push_back(static_cast<char>(kind));
    c.bytes_.append(name);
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
    while (at < prefix)
        at += readSize(bytes_.data() + at);
    return at == prefix;
}

} // namespace shell
