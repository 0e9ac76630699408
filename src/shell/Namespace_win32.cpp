// The namespace on Windows is the shell's own: the desktop folder and what its folders list.
// Every function enters a COM apartment on its thread first (system/ComApartment.h), so any of
// them may run on a worker thread.
#include "shell/Namespace.h"

#include "shell/IdListPtr.h"
#include "shell/VisibleControls.h"
#include "shell/WinShell.h"
#include "system/Worker.h"

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace shell {
namespace {

using win::ComRef;

// The flags a listing carries, and what tells whether an item's label needs the shell.
constexpr SFGAOF kListedAttributes =
    SFGAO_FOLDER | SFGAO_HIDDEN | SFGAO_LINK | SFGAO_FILESYSTEM | SFGAO_READONLY | SFGAO_SYSTEM;

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

int errorNumberOf(HRESULT result)
{
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<int>(result);
}

// Drive and UNC paths with "." and ".." taken away as the text reads and "/" as "\": the real
// shell reads them that way; Wine's parser does not, so it gets them ready-made. Other texts
// ("::{GUID}", "shell:...") go to the shell as they are.
std::wstring normalisedPath(const std::wstring &path)
{
    std::size_t rootLength = 0;
    if (path.size() >= 2 && path[1] == L':') {
        rootLength = 2;
    } else if (path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\server\share stays the root, whatever follows.
        std::size_t at = 2;
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !isSeparator(path[at]))
                ++at;
            if (part == 0 && at < path.size())
                ++at;
        }
        rootLength = at;
    } else {
        return path;
    }
    std::vector<std::wstring_view> components;
    const std::wstring_view rest = std::wstring_view(path).substr(rootLength);
    for (std::size_t at = 0; at <= rest.size();) {
        std::size_t end = at;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        const std::wstring_view component = rest.substr(at, end - at);
        if (component == L"..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != L".") {
            components.push_back(component);
        }
        at = end + 1;
    }
    std::wstring out = path.substr(0, rootLength);
    for (wchar_t &c : out) {
        if (c == L'/')
            c = L'\\';
    }
    for (std::wstring_view component : components) {
        out.push_back(L'\\');
        out.append(component);
    }
    if (out.size() == 2 && out[1] == L':')
        out.push_back(L'\\');
    return out;
}

// The folders whose items the desktop shows as files: the user's and everyone's desktop folder.
std::vector<std::wstring> desktopFolderPaths()
{
    std::vector<std::wstring> paths;
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY}) {
        wchar_t path[MAX_PATH];
        if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
            std::wstring text(path);
            win::trimTrailingSeparators(text);
            paths.push_back(std::move(text));
        }
    }
    return paths;
}

bool samePathText(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

// A desktop item keeps the namespace's order unless it is a file of a desktop folder: This PC,
// the user's folder, Network, the Recycle Bin lead, as the shell lists them.
bool isDesktopFile(PCUITEMID_CHILD child, SFGAOF attributes, const std::vector<std::wstring> &desktopFolders)
{
    if (!(attributes & SFGAO_FILESYSTEM))
        return false;
    const std::optional<std::wstring> path = win::fileSystemPathOf(child);
    if (!path)
        return false;
    const std::size_t slash = path->find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return false;
    const std::wstring_view folder = std::wstring_view(*path).substr(0, slash);
    for (const std::wstring &desktopFolder : desktopFolders) {
        if (samePathText(folder, desktopFolder))
            return true;
    }
    return false;
}

// Whether a parsing name is an item's file name in its folder. Items of the namespace that
// the shell marks as file-system folders may parse by another name: Wine's desktop lists the
// Documents junction and the Unix root "/" as "::{GUID}", which is no label for a user.
bool isPlainFileName(std::wstring_view name)
{
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

// The labels of one listing. A file's display name is its file name, less the extension where
// the user hides known extensions (and less it always for a few types, like shortcuts). Asking
// the shell for every file costs a registry look-up each under Wine (37 s for 100,000 files),
// so the shell is asked once per extension, and its answer (shown or hidden) is reused for every
// other file with that extension. The shell is still asked for each item whose name may be
// something else: virtual items, folders marked read-only or system (they may carry a
// localised name in their desktop.ini), and everything in a folder with a desktop.ini of its
// own (it may rename its files).
class LabelReader
{
public:
    LabelReader(IShellFolder *folder, bool askForEach)
        : folder_(folder)
        , askForEach_(askForEach)
    {
    }

    // fileName: the child's parsing name in the folder (its file name for a file-system item);
    // empty when the folder gives none.
    bool read(PCUITEMID_CHILD child, SFGAOF attributes, const std::wstring &fileName, std::wstring &label)
    {
        const bool plainFile = (attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_FOLDER);
        const bool plainFolder = (attributes & SFGAO_FILESYSTEM) && (attributes & SFGAO_FOLDER)
            && !(attributes & (SFGAO_READONLY | SFGAO_SYSTEM));
        if (askForEach_ || !(plainFile || plainFolder) || !isPlainFileName(fileName))
            return ask(child, label);
        fileName_.assign(fileName);
        if (plainFolder) {
            label.swap(fileName_);
            return true;
        }
        const std::size_t dot = fileName_.find_last_of(L'.');
        if (dot == std::wstring::npos) { // nothing to hide
            label.swap(fileName_);
            return true;
        }
        if (dot == 0 || dot + 1 == fileName_.size())
            return ask(child, label);
        extension_.assign(fileName_, dot + 1);
        CharLowerBuffW(extension_.data(), static_cast<DWORD>(extension_.size()));
        if (const auto known = hiddenExtension_.find(extension_); known != hiddenExtension_.end()) {
            if (known->second)
                fileName_.resize(dot);
            label.swap(fileName_);
            return true;
        }
        if (!ask(child, label))
            return false;
        // Learn from the answer only when it is one of the two expected ones.
        if (label == fileName_)
            hiddenExtension_.emplace(extension_, false);
        else if (label == std::wstring_view(fileName_).substr(0, dot))
            hiddenExtension_.emplace(extension_, true);
        return true;
    }

private:
    bool ask(PCUITEMID_CHILD child, std::wstring &label)
    {
        return win::displayName(folder_, child, SHGDN_INFOLDER, label);
    }

    IShellFolder *folder_;
    bool askForEach_;
    std::wstring fileName_;
    std::wstring extension_;
    std::unordered_map<std::wstring, bool> hiddenExtension_; // lower-case extension → hidden
};

// A key from an item's data, for an item whose folder gives it no parsing name: marked, so it
// never equals a parsing name.
void appendDataKey(std::string_view data, std::string &out)
{
    out.push_back('\x01');
    out.append(data);
}

void appendEntry(FolderListing &out, PCUITEMID_CHILD child, const std::wstring &label, const std::wstring &parsingName,
                 std::uint8_t flags)
{
    const std::string_view data(reinterpret_cast<const char *>(child->mkid.abID), child->mkid.cb - 2u);
    out.entries.push_back({static_cast<std::uint32_t>(out.names.size()), static_cast<std::uint32_t>(data.size()),
                           ItemKind::Shell, flags});
    out.names.append(data);
    out.names.push_back('\0');
    const std::size_t labelStart = out.labels.size();
    win::appendUtf8(label, out.labels);
    out.labelSpans.push_back({static_cast<std::uint32_t>(labelStart),
                              static_cast<std::uint32_t>(out.labels.size() - labelStart)});
    out.labels.push_back('\0');
    const std::size_t keyStart = out.keys.size();
    if (parsingName.empty())
        appendDataKey(data, out.keys);
    else
        win::appendUtf8(parsingName, out.keys);
    out.keySpans.push_back({static_cast<std::uint32_t>(keyStart), static_cast<std::uint32_t>(out.keys.size() - keyStart)});
    out.keys.push_back('\0');
}

std::uint8_t flagsOf(SFGAOF attributes)
{
    std::uint8_t flags = 0;
    if (attributes & SFGAO_FOLDER)
        flags |= IsFolder;
    if (attributes & SFGAO_HIDDEN)
        flags |= IsHidden;
    if (attributes & SFGAO_LINK)
        flags |= IsLink;
    if (attributes & SFGAO_FILESYSTEM)
        flags |= IsFileSystem;
    if ((attributes & SFGAO_FOLDER) && (attributes & (SFGAO_READONLY | SFGAO_SYSTEM)))
        flags |= IsCustomisable;
    return flags;
}

// Whether a folder holds a desktop.ini (which may rename its items), asked beside the listing:
// under Wine a name that is missing is looked for in every entry of the folder, which at a
// million entries takes as long as the shell's own bind. The look-up needs nothing of the
// listing, so it runs on a worker from the start, and the listing asks for its answer at the end.
class DesktopIniCheck
{
public:
    explicit DesktopIniCheck(const std::optional<std::wstring> &folderPath)
        : found_(std::make_shared<std::atomic<bool>>(false))
        , run_(folderPath ? sys::WorkerRun([found = found_, ini = iniPathIn(*folderPath)] {
            found->store(GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES);
        })
                          : sys::WorkerRun([] {}))
    {
    }
    // Waits as the listing itself would have: the folder was just read, so its entry answers.
    bool found() const
    {
        run_.wait();
        return found_->load();
    }

private:
    static std::wstring iniPathIn(std::wstring folder)
    {
        if (!isSeparator(folder.back()))
            folder.push_back(L'\\');
        return folder + L"desktop.ini";
    }
    std::shared_ptr<std::atomic<bool>> found_;
    sys::WorkerRun run_;
};

// Asks the shell for every entry's label, for a folder whose desktop.ini may rename any of them.
void relabelAskingEach(IShellFolder *folder, FolderListing &out)
{
    out.labels.clear();
    out.labelSpans.clear();
    std::vector<BYTE> child;
    std::wstring label;
    for (const FolderListing::Entry &entry : out.entries) {
        const USHORT size = static_cast<USHORT>(entry.nameLength + 2u);
        child.assign(size + 2u, 0);
        std::memcpy(child.data(), &size, sizeof size);
        std::memcpy(child.data() + 2, out.names.data() + entry.nameOffset, entry.nameLength);
        if (!win::displayName(folder, reinterpret_cast<PCUITEMID_CHILD>(child.data()), SHGDN_INFOLDER, label))
            label.clear();
        const std::size_t labelStart = out.labels.size();
        win::appendUtf8(label, out.labels);
        out.labelSpans.push_back({static_cast<std::uint32_t>(labelStart),
                                  static_cast<std::uint32_t>(out.labels.size() - labelStart)});
        out.labels.push_back('\0');
    }
}

bool pathExists(const std::optional<std::wstring> &path)
{
    return path && GetFileAttributesW(path->c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

std::optional<std::string> Namespace::fileSystemPath(const ItemIdList &id)
{
    std::optional<std::wstring> path = win::fileSystemPathOf(id.raw());
    if (!path)
        return std::nullopt;
    return win::toUtf8(*path);
}

std::optional<ItemIdList> Namespace::parsePath(std::string_view path, int *errorNumber)
{
    const auto fail = [&](int error) -> std::optional<ItemIdList> {
        if (errorNumber)
            *errorNumber = error;
        return std::nullopt;
    };
    if (path.empty())
        return fail(ERROR_PATH_NOT_FOUND);
    if (path.find('\0') != std::string_view::npos)
        return fail(ERROR_INVALID_NAME);
    ComRef<IShellFolder> desktop = win::desktopFolder();
    if (!desktop)
        return fail(ERROR_NOT_SUPPORTED);

    // The path box holds text in the system's code page.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0)
        return fail(ERROR_INVALID_NAME);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    const bool mustBeFolder = isSeparator(wide.back());
    wide = normalisedPath(wide);

    LPITEMIDLIST parsed = nullptr;
    const HRESULT result = desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &parsed, nullptr);
    const IdListPtr owned(parsed);
    if (FAILED(result) || !parsed)
        return fail(errorNumberOf(FAILED(result) ? result : E_FAIL));
    ItemIdList id = ItemIdList::fromRaw(parsed);
    if (mustBeFolder && !isFolder(id))
        return fail(ERROR_DIRECTORY);
    return id;
}

std::string Namespace::displayName(const ItemIdList &id)
{
    std::wstring name;
    if (id.isDesktop()) {
        const ComRef<IShellFolder> desktop = win::desktopFolder();
        if (desktop)
            win::displayName(desktop.get(), id.raw(), SHGDN_NORMAL, name);
    } else {
        PCUITEMID_CHILD last = nullptr;
        const ComRef<IShellFolder> parent = win::bindToParent(id, last);
        if (parent)
            win::displayName(parent.get(), last, SHGDN_INFOLDER, name);
    }
    return shownText(win::toUtf8(name));
}

bool Namespace::sameObject(const ItemIdList &a, const ItemIdList &b)
{
    if (a == b)
        return true;
    const ComRef<IShellFolder> desktop = win::desktopFolder();
    if (!desktop)
        return false;
    const HRESULT order = desktop->CompareIDs(SHCIDS_CANONICALONLY, a.raw(), b.raw());
    return SUCCEEDED(order) && HRESULT_CODE(order) == 0;
}

bool Namespace::list(const ItemIdList &folder, ListWhat what, FolderListing &out)
{
    out.clear();
    const std::optional<std::wstring> folderPath = win::fileSystemPathOf(folder.raw());
    const DesktopIniCheck desktopIni(folderPath);
    const auto unreadable = [&](HRESULT why) {
        out.clear();
        out.unreadable = win::errorText(why);
        return false;
    };
    const ComRef<IShellFolder> shellFolder = win::bindToFolder(folder);
    if (!shellFolder)
        return unreadable(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    SHCONTF flags = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;
    if (what == ListWhat::Everything)
        flags |= SHCONTF_NONFOLDERS;
    ComRef<IEnumIDList> items;
    const HRESULT enumerated = shellFolder->EnumObjects(nullptr, flags, items.put());
    if (FAILED(enumerated))
        return unreadable(enumerated);

    const std::vector<std::wstring> desktopFolders = folder.isDesktop() ? desktopFolderPaths() : std::vector<std::wstring>();
    // Labelled the quick way meanwhile; a folder found with a desktop.ini is labelled anew.
    LabelReader labels(shellFolder.get(), false);
    std::wstring label;
    std::wstring parsingName;

    if (enumerated == S_OK && items) {
        for (;;) {
            LPITEMIDLIST next = nullptr;
            ULONG fetched = 0;
            if (items->Next(1, &next, &fetched) != S_OK || fetched != 1 || !next)
                break;
            const IdListPtr child(next);
            const SFGAOF attributes = win::attributesOf(shellFolder.get(), next, kListedAttributes);
            if (!win::displayName(shellFolder.get(), next, SHGDN_INFOLDER | SHGDN_FORPARSING, parsingName))
                parsingName.clear();
            if (!labels.read(next, attributes, parsingName, label))
                label.clear();
            std::uint8_t itemFlags = flagsOf(attributes);
            const bool shellOrdered = folder.isDesktop() ? !isDesktopFile(next, attributes, desktopFolders)
                                                         : !(attributes & SFGAO_FILESYSTEM);
            if (shellOrdered)
                itemFlags |= IsShellOrdered;
            appendEntry(out, next, label, parsingName, itemFlags);
        }
    }
    if (desktopIni.found())
        relabelAskingEach(shellFolder.get(), out);
    // The shell enumerates a folder that is gone as an empty one.
    if (out.size() == 0 && folderPath && !pathExists(folderPath))
        return unreadable(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    return true;
}

bool Namespace::hasSubFolders(const ItemIdList &folder)
{
    const ComRef<IShellFolder> shellFolder = win::bindToFolder(folder);
    if (!shellFolder)
        return false;
    ComRef<IEnumIDList> items;
    if (shellFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, items.put()) != S_OK || !items)
        return false;
    LPITEMIDLIST first = nullptr;
    ULONG fetched = 0;
    const bool found = items->Next(1, &first, &fetched) == S_OK && fetched == 1 && first;
    CoTaskMemFree(first);
    return found;
}

// The shell's attributes come with the listing: nothing is left unsettled here.
std::uint8_t Namespace::settledFlags(const ItemIdList &, std::uint8_t listedFlags)
{
    return static_cast<std::uint8_t>(listedFlags & ~IsUnsettled);
}

void Namespace::settle(const ItemIdList &, FolderListing &)
{
}

bool Namespace::isFolder(const ItemIdList &id)
{
    if (id.isDesktop())
        return win::desktopFolder().get() != nullptr;
    // A file-system item is asked of the file system, so that one deleted since it was listed
    // is no folder any more; the shell would answer from the identifier it made back then.
    if (const std::optional<std::wstring> path = win::fileSystemPathOf(id.raw())) {
        const DWORD attributes = GetFileAttributesW(path->c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    PCUITEMID_CHILD last = nullptr;
    const ComRef<IShellFolder> parent = win::bindToParent(id, last);
    return parent && (win::attributesOf(parent.get(), last, SFGAO_FOLDER) & SFGAO_FOLDER);
}

} // namespace shell
