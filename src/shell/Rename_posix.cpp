#include "shell/PathOperations.h"

#include "shell/FileNames.h"
#include "shell/UniqueFd.h"
#include "shell/UserDirs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

PathOutcome renamePath(const std::string &path, std::string_view newName)
{
    const std::string oldName(baseName(path));
    const std::string action = "Cannot rename";
    if (std::string problem = checkNewName(newName); !problem.empty())
        return {action + " \"" + oldName + "\": " + problem, {}};
    if (oldName.empty())
        return {action + " \"" + path + "\": it is not an item inside a folder", {}};

    const std::string folder(folderName(path));
    const std::string target(newName);
    if (target == oldName)
        return {{}, path};

    const UniqueFd folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd)
        return {operationError(action, oldName, errno), {}};
    const int error = renameNoReplace(folderFd.get(), oldName.c_str(), folderFd.get(), target.c_str());
    // A taken name in the system's own words: both answers mean the name is in use.
    if (error == EEXIST || error == ENOTEMPTY)
        return {action + " \"" + oldName + "\" to \"" + target + "\": " + std::strerror(EEXIST), {}};
    if (error != 0)
        return {operationError(action, oldName, error), {}};
    return {{}, joinPath(folder, target)};
}

} // namespace shell
