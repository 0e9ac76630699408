// The order in which the folder tree shows the children of a folder: the list's order.
#pragma once

#include "shell/Namespace.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace framework {

// Virtual items (Home, Computer, Network, Trash) keep the order in which the namespace lists
// them and come first; folders and volumes follow in the natural order of their names
// (shell/NaturalCompare.h), as the file list shows them.
class ShellTreeNameOrder
{
public:
    // The listing's entry indexes in display order.
    static std::vector<std::uint32_t> sorted(const shell::FolderListing &listing);

    // Whether the name a goes before b among the sorted items.
    static bool less(std::string_view a, std::string_view b);
};

} // namespace framework
