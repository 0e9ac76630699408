// The shell's properties of an item (its "properties" command), in a window of their own that
// never blocks the program's window.
//
// Windows shows the property sheet on a thread of the shell's and the command returns at once;
// Wine shows it modally inside the command. So the command runs on a worker of its own
// (sys::startWorker), which keeps handling the messages of the windows it owns until the last
// one is closed: the main window stays usable either way.
#pragma once

#include "shell/ItemIdList.h"

#include <functional>

namespace framework::win32 {

void showShellProperties(const shell::ItemIdList &item);

// Tests: hook hears the item instead of a window coming up; an empty hook restores the window.
void setShellPropertiesHook(std::function<void(const shell::ItemIdList &)> hook);

} // namespace framework::win32
