// Reading a tree node's folder again: which children go, which stay (and in which order) and
// where new ones come in. Each case is applied to the old keys the way the tree applies a plan,
// so a plan that names the wrong rows shows up as a wrong result.
#include "framework/ShellTreeMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using framework::planReread;
using framework::RereadPlan;

namespace {

using Keys = std::vector<std::string>;

// The children after the plan: removals from the end, survivors to their new places, insertions.
Keys apply(const Keys &before, const Keys &after, const RereadPlan &plan)
{
    Keys rows = before;
    for (const RereadPlan::Run &run : plan.removals)
        rows.erase(rows.begin() + run.first, rows.begin() + run.last + 1);
    if (plan.reordered) {
        std::vector<std::pair<std::size_t, std::string>> byPlace;
        for (std::size_t i = 0; i < rows.size(); ++i)
            byPlace.emplace_back(plan.survivorPlaces[i], rows[i]);
        std::sort(byPlace.begin(), byPlace.end());
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = byPlace[i].second;
    }
    for (const RereadPlan::Insertion &run : plan.insertions)
        rows.insert(rows.begin() + run.row, after.begin() + static_cast<std::ptrdiff_t>(run.newFirst),
                    after.begin() + static_cast<std::ptrdiff_t>(run.newLast) + 1);
    return rows;
}

struct MergeCase {
    const char *what;
    Keys before;
    Keys after;
    std::vector<RereadPlan::Run> removals;
    bool reordered;
    std::size_t insertionRuns;
};

} // namespace

TEST(ShellTreeMerge, PlansTurnTheOldChildrenIntoTheNewOnesKeepingEverySurvivor)
{
    const MergeCase cases[] = {
        {"nothing changed", {"a", "b", "c"}, {"a", "b", "c"}, {}, false, 0},
        {"all new", {}, {"a", "b"}, {}, false, 1},
        {"all gone", {"a", "b"}, {}, {{0, 1}}, false, 0},
        {"one gone in the middle", {"a", "b", "c"}, {"a", "c"}, {{1, 1}}, false, 0},
        {"runs gone at both ends, last first", {"a", "b", "c", "d", "e"}, {"c"}, {{3, 4}, {0, 1}}, false, 0},
        {"new ones between survivors", {"b", "d"}, {"a", "b", "c", "d", "e"}, {}, false, 3},
        {"a new run of several", {"a", "e"}, {"a", "b", "c", "d", "e"}, {}, false, 1},
        {"gone and new together", {"a", "b", "c"}, {"a", "c", "d"}, {{1, 1}}, false, 1},
        {"survivors swap places", {"Home", "Computer"}, {"Computer", "Home"}, {}, true, 0},
        {"swap with news and losses", {"x", "a", "b", "y"}, {"b", "n", "a"}, {{3, 3}, {0, 0}}, true, 1},
    };
    for (const MergeCase &c : cases) {
        const RereadPlan plan = planReread(c.before, c.after);
        EXPECT_EQ(apply(c.before, c.after, plan), c.after) << c.what;
        EXPECT_EQ(plan.removals, c.removals) << c.what;
        EXPECT_EQ(plan.reordered, c.reordered) << c.what;
        EXPECT_EQ(plan.insertions.size(), c.insertionRuns) << c.what;
    }
}

TEST(ShellTreeMerge, SurvivorsAreNamedByTheirPlaceInTheNewOrder)
{
    const RereadPlan plan = planReread({"gone", "b", "a"}, {"a", "new", "b"});
    ASSERT_EQ(plan.survivorPlaces.size(), 2u);
    EXPECT_EQ(plan.survivorPlaces[0], 2u); // "b"
    EXPECT_EQ(plan.survivorPlaces[1], 0u); // "a"
    EXPECT_TRUE(plan.reordered);
    ASSERT_EQ(plan.insertions.size(), 1u);
    EXPECT_EQ(plan.insertions[0].row, 1);
    EXPECT_EQ(plan.insertions[0].newFirst, 1u);
}
