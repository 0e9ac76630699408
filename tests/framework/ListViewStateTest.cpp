// What the file list finds again after it has read its folder anew.
#include "framework/ListViewState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using framework::ListViewState;
using framework::restoreSelection;

namespace {

ListViewState state(std::vector<std::string> selected, std::string current, int currentRow)
{
    ListViewState s;
    s.selected.insert(selected.begin(), selected.end());
    s.current = std::move(current);
    s.currentRow = currentRow;
    return s;
}

} // namespace

TEST(ListViewState, FindsSelectedAndCurrentItemsByKeyWhereverTheyMoved)
{
    struct Case {
        const char *what;
        ListViewState before;
        std::vector<std::string> rows;
        std::vector<int> selected;
        int current;
    };
    const Case cases[] = {
        {"same rows", state({"b", "c"}, "c", 2), {"a", "b", "c"}, {1, 2}, 2},
        {"rows moved down by a new item", state({"b"}, "b", 1), {"a", "new", "b"}, {2}, 2},
        {"a selected item is gone", state({"b", "c"}, "c", 2), {"a", "c"}, {1}, 1},
        {"the current item is gone: the same height", state({"x"}, "x", 1), {"a", "b", "c"}, {}, 1},
        {"the list got shorter: its last row", state({"x"}, "x", 5), {"a", "b"}, {}, 1},
        {"nothing was current", state({}, "", -1), {"a", "b"}, {}, -1},
        {"an empty list keeps nothing", state({"a"}, "a", 0), {}, {}, -1},
    };
    for (const Case &c : cases) {
        const framework::RestoredSelection restored = restoreSelection(c.before, c.rows);
        EXPECT_EQ(restored.rows, c.selected) << c.what;
        EXPECT_EQ(restored.current, c.current) << c.what;
    }
}
