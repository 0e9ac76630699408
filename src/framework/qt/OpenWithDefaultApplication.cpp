#include "framework/qt/ShellContextMenu.h"
#include "framework/qt/ShellErrorBox.h"

#include "shell/DefaultApplication.h"
#include "shell/Namespace.h"

namespace framework::qt {

void openWithDefaultApplication(const shell::ItemIdList &item)
{
    const auto path = shell::Namespace::fileSystemPath(item);
    if (!path) {
        showShellError("Cannot open \"" + shell::Namespace::displayName(item) + "\": it has no file-system path");
        return;
    }
    if (std::string error = shell::openWithDefaultApplication(*path); !error.empty())
        showShellError(error);
}

} // namespace framework::qt
