// Names on Linux are bytes; what a pane shows must be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD. Overlong forms, surrogates and code points above U+10FFFF count as ill-formed.
std::string toValidUtf8(std::string_view bytes);

} // namespace shell
