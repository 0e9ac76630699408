// The shell namespace on this system: what each item identifier stands for, its path, name and
// children. Stateless functions over the live file system; safe to call from any thread.
// Linux: our own namespace after the freedesktop conventions (Namespace_posix.cpp).
// Windows: the shell's own, over the desktop folder's IShellFolder (Namespace_win32.cpp). Each
// function enters a COM apartment on the calling thread if it is in none (system/ComApartment.h),
// so workers may call any of them. Names and paths are UTF-8 there, converted without loss from
// the system's UTF-16; only parsePath takes text in the system's code page.
#pragma once

#include "shell/ItemIdList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Attributes of a listed item, known from the directory entry alone (d_type) where possible.
// On Windows they are the shell's attributes (SFGAO_FOLDER, SFGAO_HIDDEN, SFGAO_LINK,
// SFGAO_FILESYSTEM); IsSpecialFile is never set there.
enum ItemFlag : std::uint8_t {
    IsFolder = 1 << 0,       // a folder, a virtual folder, or a link to a folder
    IsHidden = 1 << 1,       // Linux: name starts with '.'; Windows: the hidden attribute
    IsLink = 1 << 2,         // Linux: a symbolic link (good or dangling); Windows: a shortcut
    IsFileSystem = 1 << 3,   // has a file-system path
    IsSpecialFile = 1 << 4,  // FIFO, socket or device: listed, never opened
    IsShellOrdered = 1 << 5, // shown ahead of folders and files, in the order the folder gave it
    // Linux: a link, or an entry whose type the directory did not give; its kind is not known yet
    // (it counts as a file, and as a link where IsLink is set) until settledFlags says. Never set
    // on Windows.
    IsUnsettled = 1 << 6,
    // Windows: a folder marked read-only or system, the only folders whose desktop.ini the shell
    // reads (it may give them an icon or a name of their own). Never set on Linux.
    IsCustomisable = 1 << 7,
};

// The children of one folder in flat arrays: one heap block for all names, no object per row.
// A name is what reaches the child again (folder.child(kind, name)): on Linux the entry's own
// bytes, on Windows the child's opaque SHITEMID data. What a pane shows and sorts by is the
// label: on Windows the shell's display name (UTF-8), kept in a second block; on Linux that
// block stays empty and the label is the name, so a Linux entry costs nothing more. The same
// goes for the key, what tells the item from its siblings: on Windows the item's parsing name
// in its folder, since an SHITEMID carries the item's times and size (Wine's even the time it
// was last read), which change while it stays the same item.
struct FolderListing {
    struct Entry {
        std::uint32_t nameOffset; // into names; each name is followed by a NUL
        std::uint32_t nameLength;
        ItemKind kind;
        std::uint8_t flags; // ItemFlag bits
    };
    struct Label {
        std::uint32_t offset; // into labels; each label is followed by a NUL
        std::uint32_t length;
    };
    std::string names;
    std::vector<Entry> entries;
    std::string labels;
    std::vector<Label> labelSpans; // empty, or one per entry from the first on
    std::string keys;
    std::vector<Label> keySpans; // the same, for keys
    // Why the folder could not be read, in the system's own words ("Permission denied"); empty
    // when it was read.
    std::string unreadable;
    // Linux: the shown names of the namespace's own items whose names the system gives (the
    // login name for Home, a volume's label), made with the listing on the thread that reads it,
    // so that painting a row never asks the system again. Ascending by entry; few.
    struct ShownName {
        std::uint32_t entry;
        Label text; // into shownNameTexts
    };
    std::string shownNameTexts;
    std::vector<ShownName> shownNames;
    // The entry's shown name from shownNames; nullopt when it has none there.
    std::optional<std::string_view> shownName(std::size_t i) const
    {
        for (const ShownName &shown : shownNames) {
            if (shown.entry == i)
                return std::string_view(shownNameTexts.data() + shown.text.offset, shown.text.length);
        }
        return std::nullopt;
    }

    std::string_view name(std::size_t i) const
    {
        return std::string_view(names.data() + entries[i].nameOffset, entries[i].nameLength);
    }
    // What tells an entry from its siblings across two reads of the folder (with its kind); its
    // name where the listing carries no key for it.
    std::string_view key(std::size_t i) const
    {
        if (i >= keySpans.size())
            return name(i);
        return std::string_view(keys.data() + keySpans[i].offset, keySpans[i].length);
    }
    // The entry's label; its name where the listing carries none for it.
    std::string_view label(std::size_t i) const
    {
        if (i >= labelSpans.size())
            return name(i);
        return std::string_view(labels.data() + labelSpans[i].offset, labelSpans[i].length);
    }
    std::size_t size() const { return entries.size(); }
    void clear()
    {
        names.clear();
        entries.clear();
        labels.clear();
        labelSpans.clear();
        keys.clear();
        keySpans.clear();
        unreadable.clear();
        shownNameTexts.clear();
        shownNames.clear();
    }
};

enum class ListWhat { FoldersOnly, Everything };

class Namespace
{
public:
    // The file-system path of an item, without a trailing separator ("/" for the root);
    // nullopt for virtual items. The desktop's path is the desktop directory (if it exists).
    // Windows: a drive or UNC path, a drive root keeping its separator ("C:\"); what the
    // system answers for a virtual item (Wine: "::{GUID}" for some) counts as none.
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
    // Windows: the text is in the system's code page (as the path box holds it) and goes to the
    // desktop's ParseDisplayName, so whatever the shell takes parses: drive and UNC paths,
    // "::{GUID}" names, and a name relative to the desktop. Drive and UNC paths get "/", "//",
    // "." and ".." handled as above first. errorNumber gets a Win32 error code:
    // ERROR_PATH_NOT_FOUND for an empty text, ERROR_INVALID_NAME for one holding a NUL,
    // ERROR_DIRECTORY for a trailing separator after a file, else what the shell said (e.g.
    // ERROR_FILE_NOT_FOUND).
    static std::optional<ItemIdList> parsePath(std::string_view path, int *errorNumber = nullptr);

    // The text a pane shows for the last step: "Desktop" for the desktop, the login name for
    // Home, "Computer", "Network", "Trash", the volume's label or mount point ("/" shows as
    // "File System"), a file's own name. Names that are not valid UTF-8 come back readable
    // (toReadableUtf8) — never use a display name to reach the item again.
    // Windows: the desktop's own display name for the desktop, else the item's display name in
    // its folder (SHGDN_INFOLDER, as a listing labels it); empty when the shell gives none.
    static std::string displayName(const ItemIdList &id);
    // The same for an entry of a folder's listing, without asking the namespace where the entry
    // tells it already (a file's own name). folder gives the listed folder's identifier and is
    // called only where the entry alone does not tell (the namespace's own items), so a caller
    // deep in a tree builds that identifier only then.
    static std::string displayName(const FolderListing &listing, std::size_t entry,
                                   const std::function<ItemIdList()> &folder);

    // The key (FolderListing::key) that a listing of id's folder gives id's own entry.
    static std::string entryKey(const ItemIdList &id);

    // True when both identifiers name the same object (equal, or the same file-system path).
    // Windows: equal, or the desktop folder's CompareIDs finds them equal; a folder reached
    // through a junction item (the Documents item of the desktop) and through its drive path
    // may count as two objects.
    static bool sameObject(const ItemIdList &a, const ItemIdList &b);

    // The children of a folder: folders only, or everything. The desktop lists Home (only while
    // HOME is an absolute path), Computer, Network and Trash, then its folder's items; virtual
    // children have empty names. A missing trash is an empty one. File-system folders are read from
    // names and d_type alone, never asking about an entry: a link or an entry of unknown type
    // comes IsUnsettled (FoldersOnly keeps it, as it may be a folder), so one whose target hangs
    // holds back nothing. Returns false (and an empty listing) when the folder cannot be read.
    // Windows: one EnumObjects (hidden items included) with each child's attributes and its
    // display name as the label. IsShellOrdered marks items that are not file-system items,
    // and on the desktop every item that is not a file of a desktop folder. False when the
    // folder cannot be bound or enumerated (Wine cannot enumerate Printers), or is gone.
    static bool list(const ItemIdList &folder, ListWhat what, FolderListing &out);

    // The flags of a listed item once its kind is known: listedFlags itself unless IsUnsettled;
    // else asked of the file system (an lstat where the directory gave no type; a link costs a
    // stat of its target, for as long as the target takes to answer). Never IsUnsettled.
    static std::uint8_t settledFlags(const ItemIdList &item, std::uint8_t listedFlags);
    // settledFlags for every unsettled entry of a listing of folder, one after another.
    static void settle(const ItemIdList &folder, FolderListing &listing);

    // Whether a folder has at least one sub-folder (stops at the first one found). Linux: an
    // unsettled entry counts, unasked (it may be a folder).
    static bool hasSubFolders(const ItemIdList &folder);

    // Whether the identifier names a folder (virtual folders included). Windows: a file-system
    // item is asked of the file system as it is now; other items of their folder's attributes.
    static bool isFolder(const ItemIdList &id);
};

} // namespace shell
