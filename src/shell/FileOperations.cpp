#include "shell/FileOperations.h"

namespace shell {

OperationResult FileOperations::rename(const ItemIdList &, std::string_view)
{
    return {false, "not available yet", {}};
}

OperationResult FileOperations::moveToTrash(const ItemIdList &)
{
    return {false, "not available yet", {}};
}

OperationResult FileOperations::createFolder(const ItemIdList &)
{
    return {false, "not available yet", {}};
}

OperationResult FileOperations::paste(const std::vector<std::string> &, const ItemIdList &, PasteMode)
{
    return {false, "not available yet", {}};
}

} // namespace shell
