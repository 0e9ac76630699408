// The built-in table of well-known folders: CSIDL constant names and their numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace catalogue {

struct CatalogueEntry {
    const char *name;
    std::int32_t csidl;
};

// In the order in which the selector is filled; the selector sorts them itself.
extern const std::array<CatalogueEntry, 44> kFolderCatalogue;

// The value label's text: "$%.2X / %d" filled with the number twice.
std::string formatFolderNumber(std::int32_t csidl);

} // namespace catalogue
