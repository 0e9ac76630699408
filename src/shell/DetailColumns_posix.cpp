#include "shell/DetailColumns.h"

#include <optional>

namespace shell {
namespace {

class PosixDetailColumns final : public DetailColumns
{
public:
    explicit PosixDetailColumns(const ItemIdList &folder)
        : folder_(folder)
    {
        if (const std::optional<std::string> path = Namespace::fileSystemPath(folder))
            status_ = std::make_unique<FolderStatus>(*path);
    }

    void read(const DetailAsk &ask, EntryDetails &out) override
    {
        out = {};
        if (ask.kind == ItemKind::FileSystem && status_ && status_->isOpen()) {
            out.status = status_->entry(ask.name);
        } else if (const std::optional<std::string> path = Namespace::fileSystemPath(folder_.child(ask.kind, ask.name))) {
            out.status = FolderStatus::path(*path);
        }
    }

private:
    ItemIdList folder_;
    std::unique_ptr<FolderStatus> status_;
};

} // namespace

std::unique_ptr<DetailColumns> openDetailColumns(const ItemIdList &folder, const std::vector<int> &)
{
    return std::make_unique<PosixDetailColumns>(folder);
}

} // namespace shell
