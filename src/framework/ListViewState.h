// What the file list keeps across a re-read of its folder: the selected rows and the current row
// by their items (kind and raw name, see ShellListRows::key), the scroll position and the column
// widths, and how it finds them again among the new rows. Pure work on the rows' keys.
#pragma once

#include "framework/Types.h"
#include "shell/ItemIdList.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace framework {

struct ListViewState {
    shell::ItemIdList folder;
    std::unordered_set<std::string> selected;
    std::string current;
    int currentRow = -1; // where the focus stays when the current item is gone
    std::optional<TPoint> scroll;
    std::vector<int> widths;
};

struct RestoredSelection {
    std::vector<int> rows; // ascending
    int current = -1;
};

// The rows whose keys were selected, and the current row: the one whose key was current, or,
// when that item is gone, the row at the same height (the last row if the list got shorter).
RestoredSelection restoreSelection(const ListViewState &state, const std::vector<std::string> &rowKeys);
// The same over rowCount rows whose keys keyOf(row, out) writes into out (one buffer for all:
// a million rows cost no allocation each); keyOf is only called when there is a key to find.
RestoredSelection restoreSelection(const ListViewState &state, int rowCount,
                                   const std::function<void(int row, std::string &out)> &keyOf);

} // namespace framework
