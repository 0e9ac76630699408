// What a pane shows about one item beyond its name: size, time of last change and the kind of
// file, read with one stat call when the row is first shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

enum class FileKind : std::uint8_t { Regular, Folder, Fifo, Socket, CharDevice, BlockDevice, Other };

struct ItemStatus {
    bool ok = false;       // false: the item is gone or cannot be examined
    bool dangling = false; // a link whose target is missing or a loop (the link itself was read)
    FileKind kind = FileKind::Other;
    std::int64_t size = 0;     // bytes
    std::int64_t modified = 0; // seconds since the epoch
};

// One folder held open, so that each entry costs one stat relative to it and no path building.
// Links are followed; a dangling link reports the link itself. Not copyable.
// Windows: paths and names are UTF-8; an entry is one GetFileAttributesExW on the folder's
// path and the name (a name holding a backslash, '/' or ':' reaches nothing). A shortcut (.lnk)
// is a plain file there; symbolic links and junctions are followed. Folders have size 0.
class FolderStatus
{
public:
    explicit FolderStatus(const std::string &folderPath);
    ~FolderStatus();
    FolderStatus(const FolderStatus &) = delete;
    FolderStatus &operator=(const FolderStatus &) = delete;

    bool isOpen() const;
    ItemStatus entry(std::string_view name) const;

    // For items reached by a path of their own (volumes, the home folder).
    static ItemStatus path(const std::string &path);

private:
#ifdef _WIN32
    std::wstring folder_; // the folder's path and a separator; empty when it is no folder
#else
    int fd_ = -1;
#endif
};

} // namespace shell
