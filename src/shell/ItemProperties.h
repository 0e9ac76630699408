// What the properties dialog shows about a file-system item, read without following a link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

struct ItemProperties {
    enum class Type { File, Folder, Link, Special };

    std::string error; // empty when the item could be read
    Type type = Type::File;
    std::uint64_t size = 0;                       // bytes (a link: the length of its target)
    std::optional<std::uint64_t> folderItemCount; // folders that can be read
    std::int64_t modified = 0;                    // seconds since 1970
    std::int64_t accessed = 0;
    unsigned permissions = 0;    // the 12 mode bits
    std::string permissionText;  // "drwxr-xr-x"
    std::string owner;           // login name, or the number
    std::string group;
    std::string linkTarget;      // links only, raw bytes

    static ItemProperties read(const std::string &path);
};

} // namespace shell
