#include "shell/FileNames.h"
#include "shell/UserDirs.h"
#include "shell/PathOperations.h"
#include "shell/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

PathOutcome createNumberedFolder(const std::string &parentPath, std::string_view base)
{
    constexpr int kMaxTries = 10000;
    const UniqueFd parentFd(::open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd)
        return {operationError("Cannot create a folder in", parentPath, errno), {}};
    // mkdir(2) fails on a taken name instead of touching it, so trying the names in turn is safe
    // even when another program creates folders at the same time.
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string name = numberedName(base, n);
        if (::mkdirat(parentFd.get(), name.c_str(), 0777) == 0)
            return {{}, joinPath(parentPath, name)};
        if (errno != EEXIST)
            return {operationError("Cannot create a folder in", parentPath, errno), {}};
    }
    return {"Cannot create a folder in \"" + parentPath + "\": no free name", {}};
}

} // namespace shell
