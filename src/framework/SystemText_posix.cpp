/*
 * Copies the bytes unchanged, embedded zeros included; empty input gives an empty string.
 */
#include "framework/SystemText.h"

namespace framework {

std::string systemText(std::u8string_view utf8)
{
    return std::string(reinterpret_cast<const char *>(utf8.data()), utf8.size());
}

} // namespace framework
