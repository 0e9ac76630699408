// The mount table parser takes any text; what it keeps has an absolute mount point, and the
// volume lookup answers with one of the volumes or nothing.
#include "FuzzInput.h"

#include "shell/MountTable.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzz::parts(data, size, 2);
    const std::vector<shell::MountEntry> mounts = shell::parseMountInfo(input[0]);
    const std::vector<std::string> volumes = shell::browsableVolumes(mounts);
    const std::string_view deepest = shell::deepestVolumeFor(input[1], volumes);
    fuzz::check(deepest.empty() || std::find(volumes.begin(), volumes.end(), deepest) != volumes.end());
    return 0;
}
