// The mounted file systems, as the kernel lists them in /proc/self/mountinfo, and which of them
// the namespace shows as volumes under Computer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct MountEntry {
    std::string root;       // the part of the file system mounted here ("/" unless a bind mount)
    std::string mountPoint; // absolute, escapes decoded
    std::string fsType;
    std::string source;     // the device or server, escapes decoded
};

// Parses mountinfo text (one mount per line, octal escapes such as \040 decoded). Lines that do
// not have the expected shape are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// Whether a mount is one the user browses (the root, disks, removable media, network shares
// mounted under /media or /mnt) rather than kernel plumbing (proc, sysfs, cgroups, devpts,
// tmpfs under /run or /dev, container overlays and bind-mounted files).
bool isBrowsableVolume(const MountEntry &mount);

// The mount points of the browsable volumes of a mount list: "/" first (always, even when the
// list lacks it), then the others in table order, each once.
std::vector<std::string> browsableVolumes(const std::vector<MountEntry> &mounts);

// The deepest of the given mount points that holds the absolute, normalised path, comparing
// whole components ("/mnt/a" holds "/mnt/a/b" but not "/mnt/ab"); "/" when no other does.
std::string_view deepestVolumeFor(std::string_view path, const std::vector<std::string> &volumes);

// The live table of this process (reads /proc/self/mountinfo); empty when it cannot be read.
std::vector<MountEntry> readMountTable();

} // namespace shell
