// How one step of an identifier list is laid out on this system. Everything else about a list
// (walking the sizes, the closing zero, parent, prefix, equality) is the same everywhere.
#pragma once

#include "shell/ItemIdList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// The bytes a step takes besides its name: the 16-bit size and, on Linux, the kind byte.
std::size_t stepOverhead();

// Appends one step, size field first. The caller keeps name within 0xFFFF - stepOverhead().
void appendStep(std::string &out, ItemKind kind, std::string_view name);

// The step that starts at step and is cb bytes long (cb >= stepOverhead()).
ItemStep readStep(const char *step, std::uint16_t cb);

} // namespace shell
