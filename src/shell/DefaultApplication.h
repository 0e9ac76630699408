// Handing an item to the desktop's default application for its type.
// Linux: xdg-open; the item is never executed itself.
// Windows: ShellExecuteExW with the item's identifier list and its default verb, as a
// double-click in Explorer does; for a program or a script that verb runs it.
#pragma once

#include "shell/ItemIdList.h"

#include <string>

namespace shell {

// Starts the opener for path and returns at once; the opener is reaped when it ends. Returns
// an empty text on success, else why it could not be started. Windows: path is UTF-8, and the
// text is the system's own message for the error (FormatMessage, in the user's language), the
// SE_ERR_* answers of ShellExecuteEx taken as the errors they stand for (SE_ERR_NOASSOC: no
// program is registered for the type).
std::string openWithDefaultApplication(const std::string &path);

// The same for an item of the namespace. Linux: only items with a file-system path can be
// opened. Windows: any item the shell can open (virtual folders open in Explorer).
std::string openWithDefaultApplication(const ItemIdList &item);

} // namespace shell
