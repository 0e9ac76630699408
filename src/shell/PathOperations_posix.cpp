#include "shell/PathOperations.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace shell {
namespace {

// For file systems without the no-replace flag: link(2) never replaces, so a new hard link and
// the removal of the old name make a safe rename for everything but folders.
int linkThenUnlink(int fromDirFd, const char *fromName, int toDirFd, const char *toName)
{
    if (::linkat(fromDirFd, fromName, toDirFd, toName, 0) != 0)
        return errno;
    if (::unlinkat(fromDirFd, fromName, 0) != 0) {
        const int error = errno;
        ::unlinkat(toDirFd, toName, 0); // back to the one old name
        return error;
    }
    return 0;
}

} // namespace

int renameNoReplace(int fromDirFd, const char *fromName, int toDirFd, const char *toName)
{
    if (::syscall(SYS_renameat2, fromDirFd, fromName, toDirFd, toName, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    return renameNoReplaceWithoutFlag(fromDirFd, fromName, toDirFd, toName);
}

int renameNoReplaceWithoutFlag(int fromDirFd, const char *fromName, int toDirFd, const char *toName)
{
    struct stat source;
    if (::fstatat(fromDirFd, fromName, &source, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(source.st_mode))
        return linkThenUnlink(fromDirFd, fromName, toDirFd, toName);

    // Folders cannot be hard-linked. rename(2) never replaces a file or a non-empty folder with
    // a folder, so after this check only an empty folder created in the same instant could be
    // replaced. (EINVAL from the flagged call may also mean a folder moved into itself; rename
    // reports that again here.)
    struct stat target;
    if (::fstatat(toDirFd, toName, &target, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromDirFd, fromName, toDirFd, toName) == 0 ? 0 : errno;
}

std::string operationError(std::string_view action, std::string_view name, int errorNumber)
{
    std::string reason;
    switch (errorNumber) {
    case EEXIST:
    case ENOTEMPTY:
        reason = "an item with this name already exists";
        break;
    case EXDEV:
        reason = "it is on another file system";
        break;
    default:
        reason = std::strerror(errorNumber);
    }
    return std::string(action) + " \"" + std::string(name) + "\": " + reason;
}

std::string canonicalPath(const std::string &path)
{
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

} // namespace shell
