// Helpers shared by the folder tree's tests: a form holding a tree and its linked list, the nodes
// by path, the view's index of a node, and permissions enforced for root.
#pragma once

#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/qt/ControlWidgets.h"
#include "shell/Namespace.h"

#include <QModelIndex>
#include <QTreeView>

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
    return tree.Selected() ? pathOf(tree.selectedFolder()) : std::string("<none>");
}

// The node that stands for a path among the nodes read so far; null if there is none.
inline framework::ShellTreeNode *nodeFor(const framework::TShellTreeView &tree, const std::string &path)
{
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(path);
    return id ? tree.nodes().loadedNodeFor(*id) : nullptr;
}

// The tree's view and a node's row in it.
inline QTreeView *viewOf(const framework::TShellTreeView &tree)
{
    return framework::qt::treeViewOf(&tree);
}
inline QModelIndex indexOf(const framework::TShellTreeView &tree, const framework::ShellTreeNode *node)
{
    return framework::qt::treeIndexOf(&tree, node);
}

// A form of 300 x 400 with the tree filling it and its linked list, hidden, beside it.
struct TreeForm {
    TreeForm()
    {
        form.setClientSize(300, 400);
        list = new framework::TShellListView(&form);
        list->setVisible(false);
        tree = new framework::TShellTreeView(&form);
        tree->setAlign(framework::TAlign::alClient);
        tree->setShellListView(list);
        list->setShellTreeView(tree);
    }

    framework::TForm form;
    framework::TShellListView *list = nullptr;
    framework::TShellTreeView *tree = nullptr;
};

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
