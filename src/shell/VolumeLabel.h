// The labels of mounted volumes, as udev publishes them under /dev/disk/by-label.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// udev writes unsafe bytes of a label as \xHH ("My\x20Stick"); this gives the label back.
std::string decodeUdevEscapes(std::string_view name);

// The label of the block device mounted at mountPoint; nullopt when it has none (or the
// volume is no block device, or udev publishes no labels here).
std::optional<std::string> volumeLabel(std::string_view mountPoint);

} // namespace shell
