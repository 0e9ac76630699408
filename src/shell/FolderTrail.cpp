#include "shell/FolderTrail.h"

namespace shell {

FolderTrail::FolderTrail(const std::string &folderPath)
{
    std::string at;
    for (const std::string &name : splitPath(folderPath)) {
        at = at.empty() ? name : joinPath(at, name);
        const std::optional<Identity> identity = identityOf(at);
        if (!identity) {
            steps_.clear();
            return;
        }
        steps_.push_back({name, *identity});
    }
    if (!steps_.empty())
        path_ = at;
}

const std::string &FolderTrail::path() const
{
    return path_;
}

FolderTrail::Where FolderTrail::find() const
{
    if (steps_.empty())
        return {Where::Gone, {}};
    std::string at = steps_.front().name;
    if (identityOf(at) != steps_.front().identity)
        return {Where::Gone, {}};
    bool renamed = false;
    for (std::size_t i = 1; i < steps_.size(); ++i) {
        const Step &step = steps_[i];
        const std::string there = joinPath(at, step.name);
        if (identityOf(there) == step.identity) {
            at = there;
            continue;
        }
        // Not under its old name: another name in the same parent, or gone from it.
        const std::optional<std::string> name = childWithIdentity(at, step.identity);
        if (!name)
            return {Where::Gone, at};
        at = joinPath(at, *name);
        renamed = true;
    }
    return {renamed ? Where::Renamed : Where::Same, at};
}

} // namespace shell
