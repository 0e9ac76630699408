// 8-bit text as the program keeps it (UTF-8 on Linux) shown in Qt's UTF-16 strings.
#pragma once

#include <QString>

#include <string_view>

namespace framework::qt {

// Decodes 8-bit text for display by the same rule the panes' names follow (shell::toReadableUtf8):
// valid UTF-8 as such, any other byte as its Windows-1252 character, so that a name reads the same
// in the path box as in the panes.
QString fromText8(std::string_view text);

} // namespace framework::qt
