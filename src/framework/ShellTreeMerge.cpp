/*
 * Works out how an old list of child keys becomes a new one, keeping no state between calls. It
 * looks up each old key's place in the new list, then derives from those places the removals from
 * the bottom up, the survivors in row order and the insertions from the top down.
 */
#include "framework/ShellTreeMerge.h"

#include <unordered_map>

namespace framework {

RereadPlan planReread(const std::vector<std::string> &oldKeys, const std::vector<std::string> &newKeys)
{
    RereadPlan plan;
    std::unordered_map<std::string_view, std::size_t> placeInNew;
    placeInNew.reserve(newKeys.size());
    for (std::size_t i = 0; i < newKeys.size(); ++i)
        placeInNew.emplace(newKeys[i], i);

    constexpr std::size_t kGone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> placeOf(oldKeys.size(), kGone);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        const auto found = placeInNew.find(oldKeys[i]);
        if (found != placeInNew.end())
            placeOf[i] = found->second;
    }

    // With old keys A, B, C, D and new keys A, X, D the places are 0, gone, gone, 2. The walk
    // yields the removal {1, 2}, the survivor places 0 and 2, and the insertion {1, 1, 1}: at row
    // 1, new entry 1.
    for (int row = static_cast<int>(oldKeys.size()) - 1; row >= 0;) {
        if (placeOf[static_cast<std::size_t>(row)] != kGone) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && placeOf[static_cast<std::size_t>(row)] == kGone)
            --row;
        plan.removals.push_back({row + 1, last});
    }

    std::vector<bool> stays(newKeys.size(), false);
    for (const std::size_t place : placeOf) {
        if (place == kGone)
            continue;
        if (!plan.survivorPlaces.empty() && place < plan.survivorPlaces.back())
            plan.reordered = true;
        plan.survivorPlaces.push_back(place);
        stays[place] = true;
    }

    // After a reordering the survivors stand in new-order sequence, so the runs between them
    // fall in place one after the other.
    int row = 0;
    for (std::size_t i = 0; i < newKeys.size();) {
        if (stays[i]) {
            ++row;
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < newKeys.size() && !stays[i])
            ++i;
        plan.insertions.push_back({row, first, i - 1});
        row += static_cast<int>(i - first);
    }
    return plan;
}

} // namespace framework
