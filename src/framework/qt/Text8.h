// 8-bit text as the program keeps it (UTF-8 on Linux) shown in Qt's UTF-16 strings.
#pragma once

#include <QString>

#include <string_view>

namespace framework::qt {

// Decodes 8-bit text for display. Valid UTF-8 is decoded as such; a byte that is not part of a
// valid UTF-8 sequence (a path written in a legacy code page, for instance) shows as its
// Windows-1252 character instead of a replacement mark, so that such names stay readable.
QString fromText8(std::string_view text);

} // namespace framework::qt
