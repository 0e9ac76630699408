// The launcher's message texts, looked up by number like string resources.
#pragma once

#include <string>

namespace launch {

// The text of that number, or the empty text for a number the table does not hold.
std::string messageText(int number);

} // namespace launch
