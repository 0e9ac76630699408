// The file operations on Windows go through the shell: renames through the folder's SetNameOf,
// and what an item allows from the attributes its folder gives it. The menu's and the keys'
// delete and new folder are the shell's own commands (ItemCommands_win32.cpp), a paste is
// pastePaths (Paste_win32.cpp).
#include "shell/FileOperations.h"

#include "shell/FileNames.h"
#include "shell/IdListPtr.h"
#include "shell/Namespace.h"
#include "shell/WinShell.h"

#include <optional>

namespace shell {
namespace {

using win::ComRef;

OperationResult failure(std::string message)
{
    return {false, std::move(message), {}};
}

OperationResult success(ItemIdList item)
{
    return {true, {}, std::move(item)};
}

SFGAOF attributesOfItem(const ItemIdList &item, SFGAOF wanted)
{
    PCUITEMID_CHILD last = nullptr;
    const ComRef<IShellFolder> parent = win::bindToParent(item, last);
    return parent ? win::attributesOf(parent.get(), last, wanted) : 0;
}

// The folder's child of that name (a file name, as the folder's parser takes it).
std::optional<ItemIdList> childNamed(const ItemIdList &folder, const std::wstring &name)
{
    const ComRef<IShellFolder> shellFolder = win::bindToFolder(folder);
    if (!shellFolder)
        return std::nullopt;
    std::wstring text = name;
    LPITEMIDLIST relative = nullptr;
    if (FAILED(shellFolder->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &relative, nullptr)) || !relative)
        return std::nullopt;
    const IdListPtr ownedRelative(relative);
    const IdListPtr combined(ILCombine(folder.raw(), relative));
    if (!combined)
        return std::nullopt;
    return ItemIdList::fromRaw(combined.get());
}

std::wstring withSeparator(std::wstring folder)
{
    if (folder.back() != L'\\')
        folder.push_back(L'\\');
    return folder;
}

} // namespace

bool FileOperations::isMovable(const ItemIdList &item)
{
    if (item.isDesktop())
        return false;
    constexpr SFGAOF kMovable = SFGAO_CANRENAME | SFGAO_CANMOVE;
    return (attributesOfItem(item, kMovable) & kMovable) == kMovable;
}

bool FileOperations::acceptsNewItems(const ItemIdList &folder)
{
    if (!Namespace::isFolder(folder) || !Namespace::fileSystemPath(folder))
        return false;
    if (folder.isDesktop())
        return true;
    constexpr SFGAOF kAccepting = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_DROPTARGET;
    return (attributesOfItem(folder, kAccepting) & kAccepting) == kAccepting;
}

OperationResult FileOperations::rename(const ItemIdList &item, std::string_view newName)
{
    // Every refusal is the system's own message, in the user's language, as the shell would give it.
    const std::string shown = Namespace::displayName(item);
    const auto refused = [&](DWORD error) { return failure(win::errorText(HRESULT_FROM_WIN32(error), shown)); };
    if (!isMovable(item))
        return refused(ERROR_ACCESS_DENIED);
    switch (windowsNameProblem(newName)) {
    case WindowsNameProblem::None:
        break;
    case WindowsNameProblem::InvalidName:
        return refused(ERROR_INVALID_NAME);
    case WindowsNameProblem::ReservedDevice:
        // Before the clash test: such a name reaches the device in every folder, which that
        // test would take for an item of the name.
        return refused(ERROR_BAD_DEVICE);
    }
    if (newName == shown)
        return success(item);

    PCUITEMID_CHILD last = nullptr;
    const ComRef<IShellFolder> parent = win::bindToParent(item, last);
    if (!parent)
        return refused(ERROR_PATH_NOT_FOUND);
    const std::wstring wideName = win::toWide(newName);

    // The shell takes the name as shown: where it hides the item's extension it adds it again.
    // A taken name is refused here already, so that no shell that would replace gets the chance.
    std::wstring fileName;
    std::wstring label;
    const std::optional<std::wstring> path = win::fileSystemPathOf(item.raw());
    if (path && win::displayName(parent.get(), last, SHGDN_INFOLDER | SHGDN_FORPARSING, fileName)
        && win::displayName(parent.get(), last, SHGDN_INFOLDER, label)) {
        std::wstring target = wideName;
        if (fileName.size() > label.size() && fileName.compare(0, label.size(), label) == 0)
            target += fileName.substr(label.size()); // the hidden extension
        const std::wstring folder = withSeparator(path->substr(0, path->find_last_of(L'\\')));
        const bool sameItem = CompareStringOrdinal(target.c_str(), -1, fileName.c_str(), -1, TRUE) == CSTR_EQUAL;
        if (!sameItem && GetFileAttributesW((folder + target).c_str()) != INVALID_FILE_ATTRIBUTES)
            return refused(ERROR_ALREADY_EXISTS);
    }

    LPITEMIDLIST renamed = nullptr;
    const HRESULT result = parent->SetNameOf(nullptr, last, wideName.c_str(), SHGDN_INFOLDER, &renamed);
    const IdListPtr ownedRenamed(renamed);
    if (FAILED(result))
        return failure(win::errorText(result, shown));
    if (renamed) {
        const IdListPtr combined(ILCombine(item.parent().raw(), renamed));
        if (combined)
            return success(ItemIdList::fromRaw(combined.get()));
    }
    if (std::optional<ItemIdList> child = childNamed(item.parent(), wideName))
        return success(std::move(*child));
    return success({});
}

} // namespace shell
