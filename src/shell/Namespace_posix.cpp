// The namespace on Linux: the desktop root with Home, Computer, Network, Trash and the items of
// the desktop folder; Computer holds "/" and the mounted volumes; everything below a volume,
// Home, the desktop folder or the trash is the file system itself.
#include "shell/Namespace.h"

#include "shell/MountTable.h"
#include "shell/PosixFiles.h"
#include "shell/UniqueFd.h"
#include "shell/UserDirs.h"
#include "shell/Utf8.h"
#include "shell/VolumeLabel.h"
#include "shell/XdgDirs.h"
#include "system/FillAhead.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

// What an identifier stands for on this system.
enum class Place { Desktop, Computer, Network, Trash, OtherVirtual, FileSystem, Invalid };

struct Location {
    Place place = Place::Invalid;
    std::string path; // for Place::FileSystem
};

// A name that can stand for one entry of a folder. Identifiers may come from outside (any
// bytes through the Windows-contract calls), so "..", "a/b" and the like must not reach paths.
bool isEntryName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

bool isVolumeName(std::string_view name)
{
    return !name.empty() && name.front() == '/' && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> desktopFolder()
{
    return xdg::userDir("DESKTOP");
}

Location locate(const ItemIdList &id)
{
    const std::vector<ItemStep> steps = id.steps();
    if (steps.empty())
        return {Place::Desktop, {}};

    Location at;
    std::size_t next = 1;
    const ItemStep &first = steps.front();
    switch (first.kind) {
    case ItemKind::Home:
        if (std::optional<std::string> home = xdg::home())
            at = {Place::FileSystem, std::move(*home)};
        break;
    case ItemKind::Computer:
        if (steps.size() == 1) {
            at.place = Place::Computer;
        } else if (steps[1].kind == ItemKind::Volume && isVolumeName(steps[1].name)) {
            at = {Place::FileSystem, std::string(steps[1].name)};
            next = 2;
        }
        break;
    case ItemKind::Trash:
        if (steps.size() == 1) {
            at.place = Place::Trash;
        } else if (std::optional<std::string> trash = xdg::trashFiles()) {
            at = {Place::FileSystem, std::move(*trash)};
        }
        break;
    case ItemKind::Network:
        at.place = Place::Network;
        break;
    case ItemKind::Internet:
    case ItemKind::ControlPanel:
    case ItemKind::Printers:
        at.place = Place::OtherVirtual;
        break;
    case ItemKind::FileSystem:
        if (std::optional<std::string> desktop = desktopFolder())
            at = {Place::FileSystem, std::move(*desktop)};
        next = 0; // the step itself is an item of the desktop folder
        break;
    case ItemKind::Volume:
        break; // volumes live under Computer only
    case ItemKind::Shell:
        break; // a Windows step names nothing here
    }
    if (at.place == Place::Invalid)
        return at;
    if (at.place != Place::FileSystem)
        return steps.size() == 1 ? at : Location{};

    for (std::size_t i = next; i < steps.size(); ++i) {
        if (steps[i].kind != ItemKind::FileSystem || !isEntryName(steps[i].name))
            return {};
        at.path = joinPath(at.path, steps[i].name);
    }
    return at;
}

void appendEntry(FolderListing &out, std::string_view name, ItemKind kind, std::uint8_t flags)
{
    out.entries.push_back({static_cast<std::uint32_t>(out.names.size()), static_cast<std::uint32_t>(name.size()),
                           kind, flags});
    out.names.append(name);
    out.names.push_back('\0');
}

bool isSpecialFileMode(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode);
}

// The flags of one directory entry, from d_type alone. A link, or an entry whose type the file
// system does not give (DT_UNKNOWN), is left unsettled: telling its kind takes a stat, which a
// link into a hung mount holds for as long as the mount hangs, and the listing must not wait on
// one entry. settledFlags asks for it apart.
std::uint8_t entryFlags(const char *name, unsigned char type)
{
    std::uint8_t flags = IsFileSystem;
    if (name[0] == '.')
        flags |= IsHidden;
    switch (type) {
    case DT_DIR:
        flags |= IsFolder;
        break;
    case DT_LNK:
        flags |= IsLink | IsUnsettled;
        break;
    case DT_UNKNOWN:
        flags |= IsUnsettled;
        break;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        flags |= IsSpecialFile;
        break;
    default:
        break;
    }
    return flags;
}

// The flags of an entry whose kind the listing left unsettled, from its path: an lstat where the
// directory gave no type, and a link costs one stat to tell whether it leads to a folder (a
// dangling or looping one does not).
std::uint8_t statFlags(const std::string &path, std::uint8_t listed)
{
    std::uint8_t flags = static_cast<std::uint8_t>(listed & (IsHidden | IsFileSystem));
    bool link = listed & IsLink;
    if (!link) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return flags;
        if (S_ISDIR(st.st_mode))
            return flags | IsFolder;
        if (isSpecialFileMode(st.st_mode))
            return flags | IsSpecialFile;
        link = S_ISLNK(st.st_mode);
        if (!link)
            return flags;
    }
    flags |= IsLink;
    struct stat target;
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            flags |= IsFolder;
        else if (isSpecialFileMode(target.st_mode))
            flags |= IsSpecialFile;
    }
    return flags;
}

// A folder opened for reading its entries. A path longer than the system takes in one call
// (PATH_MAX: ENAMETOOLONG) is opened a folder at a time, each relative to the one before, so a
// deep folder still lists. Fails with errno set.
UniqueFd openFolderToRead(const std::string &path)
{
    constexpr int kRead = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;
    constexpr int kPass = O_PATH | O_DIRECTORY | O_CLOEXEC;
    UniqueFd folder(::open(path.c_str(), kRead));
    if (folder || errno != ENAMETOOLONG || path.empty() || path.front() != '/')
        return folder;
    UniqueFd at(::open("/", kPass));
    std::size_t start = 0;
    while (at) {
        start = path.find_first_not_of('/', start);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        const bool last = path.find_first_not_of('/', end) == std::string::npos;
        at = UniqueFd(::openat(at.get(), step.c_str(), last ? kRead : kPass));
        if (last)
            break;
        start = end;
    }
    return at;
}

// Calls visit(name, length, flags) for each entry of a folder but "." and "..", until visit
// returns false. Only the folder itself is opened, never an entry, nor asked about: links and
// entries of unknown type come unsettled (entryFlags). Returns false (errno set)
// when the folder cannot be opened or read to the end.
//
// The entries are read in batches straight from the system (getdents64) and walked in place:
// readdir() would hand them out one call at a time from the same batches, which costs about a
// tenth of a big folder's whole read.
template <typename Visit>
bool scanFolder(const std::string &path, bool foldersOnly, Visit visit, std::size_t *folderBytes = nullptr)
{
    const UniqueFd folder = openFolderToRead(path);
    if (!folder)
        return false;
    const int fd = folder.get();
    struct stat folderStat;
    if (folderBytes)
        *folderBytes = ::fstat(fd, &folderStat) == 0 && folderStat.st_size > 0 ? static_cast<std::size_t>(folderStat.st_size) : 0;
    // As big as the C library's own directory buffer: a bigger one saves next to nothing.
    constexpr std::size_t kBatchBytes = 32 * 1024;
    const auto batch = std::make_unique_for_overwrite<char[]>(kBatchBytes);
    for (;;) {
        const ssize_t filled = ::getdents64(fd, batch.get(), kBatchBytes);
        if (filled < 0)
            return false;
        if (filled == 0)
            return true;
        for (ssize_t at = 0; at < filled;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(batch.get() + at);
            at += entry->d_reclen;
            if (entry->d_ino == 0) // a deleted entry, which readdir() skips too
                continue;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (foldersOnly && (entry->d_type == DT_REG || entry->d_type == DT_FIFO || entry->d_type == DT_SOCK
                                || entry->d_type == DT_CHR || entry->d_type == DT_BLK))
                continue;
            const std::uint8_t flags = entryFlags(name, entry->d_type);
            if (foldersOnly && !(flags & (IsFolder | IsUnsettled)))
                continue;
            if (!visit(name, std::strlen(name), flags))
                return true;
        }
    }
}

// The size a folder reports bounds its names on the common file systems (ext4 keeps each entry
// in eight bytes and its name; others report less, which costs only the growth it would anyway).
// Room for them up front saves a big folder's listing from growing by copies, each of which
// writes fresh memory; the room is mapped in only a stretch ahead of the fill, so room never
// reached costs nothing. Smaller folders grow in a few steps on the heap, whose free memory a
// listing as big as the folder's report would sooner give back to the system and map afresh.
void reserveFor(std::size_t folderBytes, FolderListing &out)
{
    constexpr std::size_t kWorthIt = 256 * 1024;
    constexpr std::size_t kAtMost = std::size_t(1) << 30;
    if (folderBytes < kWorthIt || folderBytes > kAtMost)
        return;
    out.names.reserve(out.names.size() + folderBytes);
    out.entries.reserve(out.entries.size() + folderBytes / 16);
}

bool listFileSystemFolder(const std::string &path, ListWhat what, FolderListing &out)
{
    std::size_t folderBytes = 0;
    bool reserved = false;
    // The room ahead is looked at every few entries, not at each: the next stretch is mapped a
    // page before the writes reach the end of the last, and so few entries seldom fill a page.
    constexpr std::size_t kLookAheadEvery = 64;
    std::size_t lookAheadAt = 0;
    sys::FillAhead namesAhead;
    sys::FillAhead entriesAhead;
    return scanFolder(
        path, what == ListWhat::FoldersOnly,
        [&](const char *name, std::size_t length, std::uint8_t flags) {
            if (!reserved) {
                reserveFor(folderBytes, out);
                reserved = true;
            }
            if (out.entries.size() >= lookAheadAt) {
                namesAhead.beforeWriting(out.names.data(), out.names.size(), out.names.capacity());
                constexpr std::size_t kEntryBytes = sizeof(FolderListing::Entry);
                entriesAhead.beforeWriting(out.entries.data(), out.entries.size() * kEntryBytes,
                                           out.entries.capacity() * kEntryBytes);
                lookAheadAt = out.entries.size() + kLookAheadEvery;
            }
            appendEntry(out, std::string_view(name, length), ItemKind::FileSystem, flags);
            return true;
        },
        &folderBytes);
}

// An unsettled entry counts: it may be a folder, and asking would wait on whatever it leads to.
bool folderHasSubFolder(const std::string &path)
{
    bool found = false;
    scanFolder(path, true, [&](const char *, std::size_t, std::uint8_t) {
        found = true;
        return false;
    });
    return found;
}

std::vector<std::string> currentVolumes()
{
    return browsableVolumes(readMountTable());
}

std::string loginName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry;
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name
        && found->pw_name[0])
        return found->pw_name;
    if (const char *user = std::getenv("USER"); user && user[0])
        return user;
    return "Home";
}

} // namespace

std::optional<std::string> Namespace::fileSystemPath(const ItemIdList &id)
{
    Location at = locate(id);
    if (at.place == Place::FileSystem)
        return std::move(at.path);
    if (at.place == Place::Desktop) {
        std::optional<std::string> desktop = desktopFolder();
        if (desktop && isDirectory(desktop->c_str()))
            return desktop;
    }
    return std::nullopt;
}

std::optional<ItemIdList> Namespace::parsePath(std::string_view path, int *errorNumber)
{
    const auto fail = [&](int error) -> std::optional<ItemIdList> {
        if (errorNumber)
            *errorNumber = error;
        return std::nullopt;
    };
    if (path.empty())
        return fail(ENOENT);
    if (path.front() != '/' || path.find('\0') != std::string_view::npos)
        return fail(EINVAL);

    // Collapse "//" and "."; ".." takes away the component before it, as the text reads (the
    // way the Windows shell treats a path), and stays at the root.
    std::vector<std::string_view> components;
    bool mustBeFolder = false;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view component = path.substr(at, end - at);
        at = end + 1;
        mustBeFolder = component.empty() || component == "." || component == "..";
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.push_back(component);
    }
    mustBeFolder = mustBeFolder || path.back() == '/';

    std::string normalised;
    normalised.reserve(path.size());
    for (std::string_view component : components) {
        normalised.push_back('/');
        normalised.append(component);
    }
    if (normalised.empty())
        normalised.push_back('/');

    // One call checks every step: a path resolves only through existing, searchable folders.
    struct stat st;
    if (mustBeFolder) {
        if (::stat(normalised.c_str(), &st) != 0)
            return fail(errno);
        if (!S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
    } else if (::lstat(normalised.c_str(), &st) != 0) {
        return fail(errno);
    }

    const std::vector<std::string> volumes = currentVolumes();
    const std::string_view volume = deepestVolumeFor(normalised, volumes);
    ItemIdList id = ItemIdList().child(ItemKind::Computer, {}).child(ItemKind::Volume, volume);
    // What follows the mount point: "" or "/a/b".
    std::string_view rest = normalised;
    if (volume != "/")
        rest.remove_prefix(volume.size());
    else if (rest == "/")
        rest = {};
    while (!rest.empty()) {
        rest.remove_prefix(1); // the separator
        const std::size_t end = std::min(rest.find('/'), rest.size());
        id = id.child(ItemKind::FileSystem, rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return id;
}

std::string Namespace::entryKey(const ItemIdList &id)
{
    return id.isDesktop() ? std::string() : std::string(id.last().name);
}

std::string Namespace::displayName(const FolderListing &listing, std::size_t entry,
                                   const std::function<ItemIdList()> &folder)
{
    const ItemKind kind = listing.entries[entry].kind;
    if (kind == ItemKind::FileSystem)
        return toReadableUtf8(listing.name(entry));
    if (const std::optional<std::string_view> shown = listing.shownName(entry))
        return std::string(*shown);
    return displayName(folder().child(kind, listing.name(entry)));
}

std::string Namespace::displayName(const ItemIdList &id)
{
    if (id.isDesktop())
        return "Desktop";
    const ItemStep step = id.last();
    switch (step.kind) {
    case ItemKind::Home:
        return loginName();
    case ItemKind::Computer:
        return "Computer";
    case ItemKind::Network:
        return "Network";
    case ItemKind::Trash:
        return "Trash";
    case ItemKind::Internet:
        return "Internet";
    case ItemKind::ControlPanel:
        return "Control Panel";
    case ItemKind::Printers:
        return "Printers";
    case ItemKind::Volume:
        if (step.name == "/")
            return "File System";
        if (const std::optional<std::string> label = volumeLabel(step.name))
            return toReadableUtf8(*label);
        break; // the mount point itself
    case ItemKind::FileSystem:
    case ItemKind::Shell:
        break;
    }
    return toReadableUtf8(step.name);
}

bool Namespace::sameObject(const ItemIdList &a, const ItemIdList &b)
{
    if (a == b)
        return true;
    // The desktop root is not its folder: both show in the tree, as separate nodes.
    if (a.isDesktop() || b.isDesktop())
        return false;
    const std::optional<std::string> pathA = fileSystemPath(a);
    return pathA && pathA == fileSystemPath(b);
}

namespace {

// Home and volumes: the login name (NSS may read files or ask the network) and the label
// (the mount table, udev's labels) are asked once, here, not at every paint.
void addShownNames(const ItemIdList &folder, FolderListing &out)
{
    for (std::size_t i = 0; i < out.entries.size(); ++i) {
        const ItemKind kind = out.entries[i].kind;
        if (kind == ItemKind::FileSystem)
            break; // the namespace's own items come first
        if (kind != ItemKind::Home && kind != ItemKind::Volume)
            continue;
        const std::string shown = Namespace::displayName(folder.child(kind, out.name(i)));
        out.shownNames.push_back({static_cast<std::uint32_t>(i),
                                  {static_cast<std::uint32_t>(out.shownNameTexts.size()),
                                   static_cast<std::uint32_t>(shown.size())}});
        out.shownNameTexts.append(shown);
    }
}

} // namespace

bool Namespace::list(const ItemIdList &folder, ListWhat what, FolderListing &out)
{
    out.clear();
    const Location at = locate(folder);
    bool ok = true;
    switch (at.place) {
    case Place::Desktop: {
        if (xdg::home())
            appendEntry(out, {}, ItemKind::Home, IsFolder | IsFileSystem | IsShellOrdered);
        appendEntry(out, {}, ItemKind::Computer, IsFolder | IsShellOrdered);
        appendEntry(out, {}, ItemKind::Network, IsFolder | IsShellOrdered);
        appendEntry(out, {}, ItemKind::Trash, IsFolder | IsShellOrdered);
        // The virtual items show even when the desktop folder is missing or unreadable.
        if (const std::optional<std::string> desktop = desktopFolder()) {
            const std::size_t virtualItems = out.entries.size();
            const std::size_t virtualNames = out.names.size();
            if (!listFileSystemFolder(*desktop, what, out)) {
                out.entries.resize(virtualItems);
                out.names.resize(virtualNames);
            }
        }
        addShownNames(folder, out);
        return true;
    }
    case Place::Computer:
        for (const std::string &volume : currentVolumes())
            appendEntry(out, volume, ItemKind::Volume, IsFolder | IsFileSystem);
        addShownNames(folder, out);
        return true;
    case Place::Network:
    case Place::OtherVirtual:
        return true;
    case Place::Trash: {
        const std::optional<std::string> trash = xdg::trashFiles();
        if (!trash)
            return true;
        ok = listFileSystemFolder(*trash, what, out) || errno == ENOENT; // no trash yet: empty
        break;
    }
    case Place::FileSystem:
        ok = listFileSystemFolder(at.path, what, out);
        break;
    case Place::Invalid:
        errno = ENOENT;
        ok = false;
        break;
    }
    if (!ok) {
        const int error = errno;
        out.clear();
        out.unreadable = std::strerror(error);
    }
    return ok;
}

bool Namespace::hasSubFolders(const ItemIdList &folder)
{
    const Location at = locate(folder);
    switch (at.place) {
    case Place::Desktop:
    case Place::Computer:
        return true;
    case Place::Trash: {
        const std::optional<std::string> trash = xdg::trashFiles();
        return trash && folderHasSubFolder(*trash);
    }
    case Place::FileSystem:
        return folderHasSubFolder(at.path);
    case Place::Network:
    case Place::OtherVirtual:
    case Place::Invalid:
        return false;
    }
    return false;
}

std::uint8_t Namespace::settledFlags(const ItemIdList &item, std::uint8_t listedFlags)
{
    if (!(listedFlags & IsUnsettled))
        return listedFlags;
    const Location at = locate(item);
    if (at.place != Place::FileSystem)
        return static_cast<std::uint8_t>(listedFlags & ~IsUnsettled);
    return statFlags(at.path, listedFlags);
}

void Namespace::settle(const ItemIdList &folder, FolderListing &listing)
{
    for (std::size_t i = 0; i < listing.size(); ++i) {
        FolderListing::Entry &entry = listing.entries[i];
        if (entry.flags & IsUnsettled)
            entry.flags = settledFlags(folder.child(entry.kind, listing.name(i)), entry.flags);
    }
}

bool Namespace::isFolder(const ItemIdList &id)
{
    const Location at = locate(id);
    switch (at.place) {
    case Place::FileSystem:
        return isDirectory(at.path.c_str());
    case Place::Invalid:
        return false;
    default:
        return true;
    }
}

} // namespace shell
