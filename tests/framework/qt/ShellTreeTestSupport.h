// Helpers shared by the folder tree's tests.
#pragma once

#include "framework/ShellTreeModel.h"
#include "framework/TShellTreeView.h"
#include "shell/Namespace.h"

#include <QModelIndex>

#include <cstring>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace shelltreetest {

inline std::string pathOf(const shell::ItemIdList &id)
{
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(id);
    return path ? *path : std::string("<virtual>");
}

inline std::string selectedPath(const framework::TShellTreeView &tree)
{
    return tree.selected().isValid() ? pathOf(tree.selectedFolder()) : std::string("<none>");
}

// The node that stands for a path among the nodes read so far; invalid if there is none.
inline QModelIndex nodeFor(const framework::TShellTreeView &tree, const std::string &path)
{
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(path);
    if (!id)
        return {};
    framework::ShellTreeModel *model = tree.shellModel();
    QModelIndex node = model->desktopIndex();
    for (const shell::ItemStep &step : id->steps()) {
        if (!node.isValid() || !model->childrenRead(node))
            return {};
        node = model->findChild(node, step);
    }
    return node;
}

// Tests run as root here, and root reads every folder. While this lives, the calling thread
// loses the capabilities that override file permissions, so unreadable folders are unreadable.
class PermissionsEnforced
{
public:
    PermissionsEnforced()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionsEnforced()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsEnforced(const PermissionsEnforced &) = delete;
    PermissionsEnforced &operator=(const PermissionsEnforced &) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

} // namespace shelltreetest
