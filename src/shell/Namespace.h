// The shell namespace on this system: what each item identifier stands for, its path, name and
// children. Stateless functions over the live file system; safe to call from any thread.
#pragma once

#include "shell/ItemIdList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Attributes of a listed item, known from the directory entry alone (d_type) where possible.
enum ItemFlag : std::uint8_t {
    IsFolder = 1 << 0,      // a folder, a virtual folder, or a link to a folder
    IsHidden = 1 << 1,      // name starts with '.'
    IsLink = 1 << 2,        // a symbolic link (good or dangling)
    IsFileSystem = 1 << 3,  // has a file-system path
    IsSpecialFile = 1 << 4, // FIFO, socket or device: listed, never opened
};

// The children of one folder in flat arrays: one heap block for all names, no object per row.
struct FolderListing {
    struct Entry {
        std::uint32_t nameOffset; // into names; each name is followed by a NUL
        std::uint32_t nameLength;
        ItemKind kind;
        std::uint8_t flags; // ItemFlag bits
    };
    std::string names;
    std::vector<Entry> entries;

    std::string_view name(std::size_t i) const
    {
        return std::string_view(names.data() + entries[i].nameOffset, entries[i].nameLength);
    }
    // What tells an entry from its siblings across two reads of the folder (with its kind).
    std::string_view key(std::size_t i) const { return name(i); }
    std::size_t size() const { return entries.size(); }
};

enum class ListWhat { FoldersOnly, Everything };

class Namespace
{
public:
    // The file-system path of an item, without a trailing separator ("/" for the root);
    // nullopt for virtual items. The desktop's path is the desktop directory (if it exists).
    static std::optional<std::string> fileSystemPath(const ItemIdList &id);

    // Parses an absolute path (a trailing separator allowed, meaning the folder itself) into the
    // canonical chain desktop → Computer → deepest volume holding it → each component.
    // nullopt when the path is relative, empty, or names nothing that exists; errorNumber then
    // gets the errno of the failure (EINVAL for a relative path or one holding a NUL, ENOENT
    // for an empty one, else what the system said, e.g. ENOENT, ENOTDIR, EACCES, ELOOP).
    // Repeated separators and "." are ignored; ".." takes away the component before it as the
    // text reads (at the root it stays), the way the Windows shell treats it, so "/a/link/.."
    // is "/a" even where link leads elsewhere. The last component may be a dangling link; with
    // a trailing separator it must be a folder (or a link to one).
    static std::optional<ItemIdList> parsePath(std::string_view path, int *errorNumber = nullptr);

    // The text a pane shows for the last step: "Desktop" for the desktop, the login name for
    // Home, "Computer", "Network", "Trash", the volume's label or mount point ("/" shows as
    // "File System"), a file's own name. Names that are not valid UTF-8 come back readable
    // (invalid bytes as U+FFFD) — never use a display name to reach the item again.
    static std::string displayName(const ItemIdList &id);
    // The same for an entry of a folder's listing, without asking the namespace where the entry
    // tells it already (a file's own name).
    static std::string displayName(const FolderListing &listing, std::size_t entry, const ItemIdList &folder);

    // The key (FolderListing::key) that a listing of id's folder gives id's own entry.
    static std::string entryKey(const ItemIdList &id);

    // True when both identifiers name the same object (equal, or the same file-system path).
    static bool sameObject(const ItemIdList &a, const ItemIdList &b);

    // The children of a folder: folders only, or everything. The desktop lists Home (only while
    // HOME is an absolute path), Computer, Network and Trash, then its folder's items; virtual
    // children have empty names. A missing trash is an empty one. File-system folders are read from
    // names and d_type alone (lstat only when d_type is unknown; a link costs one stat to tell
    // a folder link). Returns false (and an empty listing) when the folder cannot be read.
    static bool list(const ItemIdList &folder, ListWhat what, FolderListing &out);

    // Whether a folder has at least one sub-folder (stops at the first one found).
    static bool hasSubFolders(const ItemIdList &folder);

    // Whether the identifier names a folder (virtual folders included).
    static bool isFolder(const ItemIdList &id);
};

} // namespace shell
