// Handing an item to the desktop's default application for its type (xdg-open). The item is
// never executed itself.
#pragma once

#include "shell/ItemIdList.h"

#include <string>

namespace shell {

// The default action of an item that is no folder: its default application opens it. Returns an
// empty text on success, else why it could not be opened (an item without a file-system path
// cannot be opened here).
std::string openItem(const ItemIdList &item);

// Starts the opener for path and returns at once; the opener is reaped when it ends. Returns
// an empty text on success, else why it could not be started.
std::string openWithDefaultApplication(const std::string &path);

} // namespace shell
