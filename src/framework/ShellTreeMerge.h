// How the children of a tree node change when their folder is read again, as a plan of removals,
// a possible reordering and insertions that keeps every child whose item is still there, so the
// view keeps its expansion and selection. Pure work on the children's keys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace framework {

struct RereadPlan {
    struct Run {
        int first = 0; // rows, as the children stand when the run is applied
        int last = 0;
        friend bool operator==(const Run &, const Run &) = default;
    };
    struct Insertion {
        int row = 0;              // where the run goes, as the rows stand after the runs before it
        std::size_t newFirst = 0; // the new entries it brings, by place in the new order
        std::size_t newLast = 0;
        friend bool operator==(const Insertion &, const Insertion &) = default;
    };

    // Children whose items are gone, from the last row up, so each run's rows are as they stand.
    std::vector<Run> removals;
    // For each child that stays, in its row order after the removals: its place in the new order.
    std::vector<std::size_t> survivorPlaces;
    // Whether the children that stay change their order among themselves.
    bool reordered = false;
    // New items, from the first row down, between the children that stay (in the new order).
    std::vector<Insertion> insertions;
};

// oldKeys: the children as they stand; newKeys: the items of the new read in their display order.
// Keys are unique within each list.
RereadPlan planReread(const std::vector<std::string> &oldKeys, const std::vector<std::string> &newKeys);

} // namespace framework
