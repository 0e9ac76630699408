// Handing an item to the desktop's default application for its type (xdg-open). The item is
// never executed itself.
#pragma once

#include <string>

namespace shell {

// Starts the opener for path and returns at once; the opener is reaped when it ends. Returns
// an empty text on success, else why it could not be started.
std::string openWithDefaultApplication(const std::string &path);

} // namespace shell
