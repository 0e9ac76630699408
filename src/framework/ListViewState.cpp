#include "framework/ListViewState.h"

#include <algorithm>

namespace framework {

RestoredSelection restoreSelection(const ListViewState &state, const std::vector<std::string> &rowKeys)
{
    return restoreSelection(state, static_cast<int>(rowKeys.size()),
                            [&](int row, std::string &out) { out = rowKeys[static_cast<std::size_t>(row)]; });
}

RestoredSelection restoreSelection(const ListViewState &state, int rowCount,
                                   const std::function<void(int row, std::string &out)> &keyOf)
{
    RestoredSelection restored;
    if (!state.selected.empty() || !state.current.empty()) {
        std::string key;
        for (int row = 0; row < rowCount; ++row) {
            keyOf(row, key);
            if (state.selected.count(key))
                restored.rows.push_back(row);
            if (!state.current.empty() && key == state.current)
                restored.current = row;
        }
    }
    if (restored.current < 0 && state.currentRow >= 0 && rowCount > 0)
        restored.current = std::min(state.currentRow, rowCount - 1);
    return restored;
}

} // namespace framework
