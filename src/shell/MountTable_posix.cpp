/*
 * Hands the kernel's live mount text to parseMountInfo; a failed read gives no entries.
 */
#include "shell/MountTable.h"

#include "shell/PosixFiles.h"

namespace shell {

std::vector<MountEntry> readMountTable()
{
    std::string text;
    if (!readSmallFile("/proc/self/mountinfo", text, 16 * 1024 * 1024))
        return {};
    return parseMountInfo(text);
}

} // namespace shell
