/*
 * Examines items by stat, either relative to a folder descriptor held open or by a full path. Both
 * ways end in statAt(), which follows links first and falls back to the link itself.
 */
#include "shell/ItemStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISCHR(mode))
        return FileKind::CharDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    return FileKind::Other;
}

ItemStatus fromStat(const struct stat &st, bool dangling)
{
    ItemStatus status;
    status.ok = true;
    status.dangling = dangling;
    status.kind = dangling ? FileKind::Other : kindOf(st.st_mode);
    status.size = static_cast<std::int64_t>(st.st_size);
    status.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    return status;
}

ItemStatus statAt(int dirFd, const char *name)
{
    struct stat st;
    if (fstatat(dirFd, name, &st, 0) == 0)
        return fromStat(st, false);
    // The target could not be reached, so look at the entry itself. If this fails too, the default
    // status with ok false goes back.
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return fromStat(st, S_ISLNK(st.st_mode));
    return {};
}

} // namespace

// O_PATH needs no read permission on the folder; the descriptor only serves as the base for
// fstatat.
FolderStatus::FolderStatus(const std::string &folderPath)
    : fd_(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

FolderStatus::~FolderStatus()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderStatus::isOpen() const
{
    return fd_ >= 0;
}

ItemStatus FolderStatus::entry(std::string_view name) const
{
    // A slash could lead out of the folder, and with an absolute path fstatat ignores the
    // descriptor altogether.
    if (fd_ < 0 || name.empty() || name.find('/') != std::string_view::npos)
        return {};
    const std::string terminated(name); // names in a listing are short: no heap for most
    return statAt(fd_, terminated.c_str());
}

ItemStatus FolderStatus::path(const std::string &path)
{
    return statAt(AT_FDCWD, path.c_str());
}

} // namespace shell
