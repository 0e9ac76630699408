// The order in which the folder tree shows the children of a folder.
#pragma once

#include "shell/Namespace.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace framework {

// Virtual items (Home, Computer, Network, Trash, the volumes) keep the order in which the
// namespace lists them and come first; file-system items follow, ordered by name the way people
// read names: letter case and accents aside, punctuation before digits before letters, runs of
// digits by their value ("file9" before "file10"), with the raw bytes as the last word so that
// the order is total.
class ShellTreeNameOrder
{
public:
    // The listing's entry indexes in display order.
    static std::vector<std::uint32_t> sorted(const shell::FolderListing &listing);

    // Whether the file-system name a goes before b (the order sorted() uses for them).
    static bool less(std::string_view a, std::string_view b);
};

} // namespace framework
