// The folder tree on Qt: a QTreeView over ShellTreeModel. The view reports the user's selection,
// expansions and new names to TShellTreeView, and the rows it shows, so that the tree can ask
// whether they have sub-folders; the tree's own selection, expansion and scrolling come back
// through the peer.
#pragma once

#include "framework/qt/ControlPeer.h"

#include <memory>

class QTreeView;

namespace framework::qt {

class ShellTreeModel;

class ShellTreePeer : public Peer<framework::ShellTreePeer>
{
public:
    explicit ShellTreePeer(TShellTreeView &tree);
    ~ShellTreePeer() override;

    QTreeView *view() const;
    ShellTreeModel &model() const { return *model_; }

    void setIndent(int pixels) override;
    void expand(ShellTreeNode *node) override;
    void expandAll(const std::vector<ShellTreeNode *> &nodes) override;
    void collapse(ShellTreeNode *node) override;
    bool isExpanded(const ShellTreeNode *node) const override;
    void select(ShellTreeNode *node) override;
    ShellTreeNode *selected() const override;
    void setTopItem(ShellTreeNode *node) override;
    ShellTreeNode *topItem() const override;
    void editName(ShellTreeNode *node) override;
    void runCommand(TItemCommand command, ShellTreeNode *node) override;
    TRect nodeOnScreen(ShellTreeNode *node) override;

protected:
    QPalette::ColorRole backgroundRole() const override { return QPalette::Base; }

private:
    std::unique_ptr<ShellTreeModel> model_; // made before the view, which shows it
};

} // namespace framework::qt
