/*
 * Turns mountinfo text into mount entries and picks out the mount points to show as volumes.
 * parseMountInfo splits a line at its blanks before decoding any escape, so a blank inside a mount
 * point cannot break a field in two. browsableVolumes passes the entries through
 * isBrowsableVolume, whose tests run in order until one decides. deepestVolumeFor then matches a
 * path against such a list. Nothing is kept between calls.
 */
#include "shell/MountTable.h"

#include <algorithm>
#include <array>

namespace shell {
namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as a backslash and three octal digits.
std::string decodeOctalEscapes(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it, as at the end of a cut field, is copied
        // unchanged.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.push_back(static_cast<char>(value & 0xFF));
            i += 3;
            continue;
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

bool isUnder(std::string_view path, std::string_view folder)
{
    // The size test comes first because it keeps path[folder.size()] in range. With "/" as folder
    // this fails for "/a", since path[1] is 'a'.
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

bool isAtOrUnder(std::string_view path, std::string_view folder)
{
    return path == folder || isUnder(path, folder);
}

// File systems that only ever carry kernel or runtime plumbing.
constexpr std::array<std::string_view, 26> kPseudoFileSystems = {
    "proc",       "sysfs",      "cgroup",    "cgroup2",     "devpts",  "devtmpfs", "mqueue",
    "debugfs",    "tracefs",    "securityfs", "pstore",     "bpf",     "configfs", "fusectl",
    "hugetlbfs",  "autofs",     "binfmt_misc", "rpc_pipefs", "nsfs",   "efivarfs", "selinuxfs",
    "ramfs",      "overlay",    "aufs",      "fuse.portal", "fuse.gvfsd-fuse",
};

} // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const std::vector<std::string_view> fields = splitFields(line);
        if (fields.size() < 6)
            continue;
        // The search starts after the six fixed fields, so a root or mount point named "-" is not
        // taken for the separator.
        const auto separator = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
        if (separator == fields.end() || fields.end() - separator < 3)
            continue;
        MountEntry entry;
        entry.root = decodeOctalEscapes(fields[3]);
        entry.mountPoint = decodeOctalEscapes(fields[4]);
        entry.fsType = decodeOctalEscapes(separator[1]);
        entry.source = decodeOctalEscapes(separator[2]);
        if (entry.mountPoint.empty() || entry.mountPoint.front() != '/')
            continue;
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

bool isBrowsableVolume(const MountEntry &mount)
{
    const std::string_view point = mount.mountPoint;
    // Tested before the file system type, so a root on an overlay still counts.
    if (point == "/")
        return true;
    if (std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), mount.fsType) != kPseudoFileSystems.end())
        return false;
    if (isAtOrUnder(point, "/proc") || isAtOrUnder(point, "/sys") || isAtOrUnder(point, "/dev")
        || isUnder(point, "/snap")) // one read-only image per installed snap package
        return false;
    // Decides for all of /run: a mount below /run/media passes whatever its root or source, while
    // /run/media itself does not.
    if (isAtOrUnder(point, "/run"))
        return isUnder(point, "/run/media");
    // A bind mount shows part of a file system that is already listed, often a single file
    // (containers bind /etc/hosts); btrfs reports its subvolumes the same way, and those are
    // real volumes.
    if (mount.root != "/" && mount.fsType != "btrfs")
        return false;
    // Accepts sources that are no device path, such as a network share's; elsewhere the source
    // must lie under /dev/.
    if (isUnder(point, "/media") || isUnder(point, "/mnt"))
        return true;
    return mount.source.size() > 5 && mount.source.compare(0, 5, "/dev/") == 0;
}

std::vector<std::string> browsableVolumes(const std::vector<MountEntry> &mounts)
{
    // The table's own "/" entry is then dropped as a duplicate, as are later mounts stacked on one
    // point.
    std::vector<std::string> volumes{"/"};
    for (const MountEntry &mount : mounts) {
        if (!isBrowsableVolume(mount))
            continue;
        if (std::find(volumes.begin(), volumes.end(), mount.mountPoint) == volumes.end())
            volumes.push_back(mount.mountPoint);
    }
    return volumes;
}

// The result points into volumes or at a literal, so volumes must outlive it.
std::string_view deepestVolumeFor(std::string_view path, const std::vector<std::string> &volumes)
{
    std::string_view best = "/";
    for (const std::string &volume : volumes) {
        // The longest match wins in any order: for "/mnt/a/b/c", "/mnt/a/b" (8) beats "/mnt/a"
        // (6).
        if (volume.size() > best.size() && isAtOrUnder(path, volume))
            best = volume;
    }
    return best;
}

} // namespace shell
