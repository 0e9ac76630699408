#include "shell/VolumeLabel.h"

#include "shell/MountTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace shell {

std::optional<std::string> volumeLabel(std::string_view mountPoint)
{
    // The device of the top-most mount at that point (later lines cover earlier ones).
    std::string source;
    for (const MountEntry &mount : readMountTable()) {
        if (mount.mountPoint == mountPoint)
            source = mount.source;
    }
    struct stat device;
    if (source.compare(0, 5, "/dev/") != 0 || ::stat(source.c_str(), &device) != 0 || !S_ISBLK(device.st_mode))
        return std::nullopt;

    DIR *labels = ::opendir("/dev/disk/by-label");
    if (!labels)
        return std::nullopt;
    std::optional<std::string> label;
    while (const dirent *entry = ::readdir(labels)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st;
        if (::fstatat(::dirfd(labels), entry->d_name, &st, 0) == 0 && S_ISBLK(st.st_mode)
            && st.st_rdev == device.st_rdev) {
            label = decodeUdevEscapes(entry->d_name);
            break;
        }
    }
    ::closedir(labels);
    return label;
}

} // namespace shell
