#include "shell/DefaultApplication.h"

#include "shell/Namespace.h"
#include "system/ChildProcess.h"

#include <cstring>

namespace shell {

std::string openWithDefaultApplication(const std::string &path)
{
    // The path goes as one argument, byte for byte; no shell ever sees it. A process group of
    // its own, so that a signal meant for this program (Ctrl+C in its terminal) does not end
    // the opened application.
    sys::SpawnRequest request;
    request.program = "xdg-open";
    request.arguments = {request.program, path};
    request.newProcessGroup = true;
    if (const int error = sys::startDetached(std::move(request)))
        return "Cannot open \"" + path + "\": xdg-open could not be started (" + std::strerror(error) + ")";
    return {};
}

std::string openWithDefaultApplication(const ItemIdList &item)
{
    const std::optional<std::string> path = Namespace::fileSystemPath(item);
    if (!path)
        return "Cannot open \"" + Namespace::displayName(item) + "\": it has no file-system path";
    return openWithDefaultApplication(*path);
}

} // namespace shell
