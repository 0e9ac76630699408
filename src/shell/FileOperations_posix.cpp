#include "shell/FileOperations.h"

#include "shell/FileNames.h"
#include "shell/Namespace.h"
#include "shell/PathOperations.h"
#include "shell/Trash.h"

#include <optional>

namespace shell {
namespace {

OperationResult failure(std::string message)
{
    return {false, std::move(message), {}};
}

OperationResult success(ItemIdList item)
{
    return {true, {}, std::move(item)};
}

// The trash keeps each item together with its info file under the same name; renaming, moving
// or adding items there would part them, so its content is only looked at.
bool isInTrash(const ItemIdList &item)
{
    return !item.isDesktop() && item.steps().front().kind == ItemKind::Trash;
}

// The path of a movable item, or nullopt (with the reason in error).
std::optional<std::string> movablePath(const ItemIdList &item, std::string_view action, std::string &error)
{
    std::optional<std::string> path;
    if (FileOperations::isMovable(item))
        path = Namespace::fileSystemPath(item);
    if (!path)
        error = std::string(action) + " \"" + Namespace::displayName(item) + "\": this item cannot be changed";
    return path;
}

} // namespace

bool FileOperations::isMovable(const ItemIdList &item)
{
    return !item.isDesktop() && item.last().kind == ItemKind::FileSystem && !isInTrash(item);
}

bool FileOperations::acceptsNewItems(const ItemIdList &folder)
{
    return !isInTrash(folder) && Namespace::isFolder(folder) && Namespace::fileSystemPath(folder).has_value();
}

OperationResult FileOperations::rename(const ItemIdList &item, std::string_view newName)
{
    std::string error;
    const auto path = movablePath(item, "Cannot rename", error);
    if (!path)
        return failure(error);
    PathOutcome renamed = renamePath(*path, newName);
    if (!renamed.ok())
        return failure(renamed.error);
    return success(item.parent().child(ItemKind::FileSystem, newName));
}

OperationResult FileOperations::moveToTrash(const ItemIdList &item)
{
    std::string error;
    const auto path = movablePath(item, "Cannot move to the trash", error);
    if (!path)
        return failure(error);
    TrashOutcome trashed = Trash::moveToTrash(*path);
    if (!trashed.ok())
        return failure(trashed.error);
    return success({});
}

OperationResult FileOperations::createFolder(const ItemIdList &parentFolder)
{
    const auto path = Namespace::fileSystemPath(parentFolder);
    if (!path || !acceptsNewItems(parentFolder))
        return failure("Cannot create a folder in \"" + Namespace::displayName(parentFolder)
                       + "\": new items cannot be put there");
    PathOutcome created = createNumberedFolder(*path);
    if (!created.ok())
        return failure(created.error);
    return success(parentFolder.child(ItemKind::FileSystem, baseName(created.path)));
}

OperationResult FileOperations::paste(const std::vector<std::string> &sourcePaths, const ItemIdList &targetFolder,
                                      PasteMode mode)
{
    const auto path = Namespace::fileSystemPath(targetFolder);
    if (!path || !acceptsNewItems(targetFolder))
        return failure("Cannot paste into \"" + Namespace::displayName(targetFolder)
                       + "\": new items cannot be put there");
    PasteOutcome pasted = pastePaths(sourcePaths, *path, mode);
    OperationResult result;
    result.ok = pasted.ok();
    for (const std::string &error : pasted.errors)
        result.error += (result.error.empty() ? "" : "\n") + error;
    if (!pasted.pastedPaths.empty())
        result.newItem = targetFolder.child(ItemKind::FileSystem, baseName(pasted.pastedPaths.back()));
    return result;
}

} // namespace shell
