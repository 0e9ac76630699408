// Shows a failure of a shell command in the application's error box. The commands report their
// failures as UTF-8 texts; none of them may let an error reach Qt's event loop.
#pragma once

#include <string>

namespace framework::qt {

void showShellError(const std::string &message);

} // namespace framework::qt
