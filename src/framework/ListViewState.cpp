#include "framework/ListViewState.h"

#include <algorithm>

namespace framework {

RestoredSelection restoreSelection(const ListViewState &state, const std::vector<std::string> &rowKeys)
{
    RestoredSelection restored;
    const int count = static_cast<int>(rowKeys.size());
    if (!state.selected.empty() || !state.current.empty()) {
        for (int row = 0; row < count; ++row) {
            const std::string &key = rowKeys[static_cast<std::size_t>(row)];
            if (state.selected.count(key))
                restored.rows.push_back(row);
            if (!state.current.empty() && key == state.current)
                restored.current = row;
        }
    }
    if (restored.current < 0 && state.currentRow >= 0 && count > 0)
        restored.current = std::min(state.currentRow, count - 1);
    return restored;
}

} // namespace framework
