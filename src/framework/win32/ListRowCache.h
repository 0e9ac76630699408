// What the file list shows of a row beyond its name, kept once worked out: the row's icon and
// its detail texts. Only rows the view asks about get a slot; the rest cost four bytes each, so
// a folder of 100,000 rows holds a few dozen slots until the user scrolls. Flat arrays, no object
// per row; reset() drops everything (new rows, or the same rows read again).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework::win32 {

class ListRowCache
{
public:
    // Forgets every row; rows and texts per row (the columns after the name) as they are now.
    void reset(int rowCount, int textsPerRow);

    bool has(int row) const { return row >= 0 && row < static_cast<int>(slotOfRow_.size()) && slotOfRow_[row] != kNone; }
    // Keeps a row's icon and texts (one per column after the name; fewer leave the rest empty).
    void store(int row, int icon, const std::vector<std::wstring> &texts);

    // Precondition: has(row).
    int icon(int row) const { return icons_[slotOfRow_[row]]; }
    void setIcon(int row, int icon) { icons_[slotOfRow_[row]] = icon; }
    std::wstring_view text(int row, int column) const; // column 1.. (0 is the name, not kept)

    int slotsUsed() const { return static_cast<int>(icons_.size()); }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::vector<std::uint32_t> slotOfRow_;
    std::vector<int> icons_; // per slot
    std::vector<Span> spans_; // per slot, textsPerRow_ each
    std::wstring texts_;
    int textsPerRow_ = 0;
};

} // namespace framework::win32
