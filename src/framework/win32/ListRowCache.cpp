#include "framework/win32/ListRowCache.h"

namespace framework::win32 {

void ListRowCache::reset(int rowCount, int textsPerRow)
{
    slotOfRow_.assign(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0), kNone);
    icons_.clear();
    spans_.clear();
    texts_.clear();
    textsPerRow_ = textsPerRow > 0 ? textsPerRow : 0;
}

void ListRowCache::store(int row, int icon, const std::vector<std::wstring> &texts)
{
    if (row < 0 || row >= static_cast<int>(slotOfRow_.size()))
        return;
    std::uint32_t slot = slotOfRow_[row];
    if (slot == kNone) {
        slot = static_cast<std::uint32_t>(icons_.size());
        slotOfRow_[row] = slot;
        icons_.push_back(icon);
        spans_.resize(spans_.size() + static_cast<std::size_t>(textsPerRow_), Span{0, 0});
    } else {
        icons_[slot] = icon;
    }
    for (int i = 0; i < textsPerRow_; ++i) {
        Span &span = spans_[static_cast<std::size_t>(slot) * textsPerRow_ + i];
        if (static_cast<std::size_t>(i) >= texts.size()) {
            span = {0, 0};
            continue;
        }
        span = {static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(texts[i].size())};
        texts_.append(texts[i]);
    }
}

std::wstring_view ListRowCache::text(int row, int column) const
{
    if (!has(row) || column < 1 || column > textsPerRow_)
        return {};
    const Span span = spans_[static_cast<std::size_t>(slotOfRow_[row]) * textsPerRow_ + (column - 1)];
    return std::wstring_view(texts_.data() + span.offset, span.length);
}

} // namespace framework::win32
