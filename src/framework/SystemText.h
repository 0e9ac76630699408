// The system's 8-bit text: what the framework's texts (captions, the path box, error messages)
// are kept in. On Linux it is UTF-8. On Windows it is the ANSI code page, which the program's
// manifest makes UTF-8 where the system supports that (Windows 10 1903 and later, Wine); on an
// older Windows it is the user's legacy code page.
#pragma once

#include <string>
#include <string_view>

namespace framework {

// A text of the program's own (written as UTF-8 in the source) in the system's 8-bit text. A
// character the code page lacks becomes the code page's default character.
std::string systemText(std::u8string_view utf8);

} // namespace framework
