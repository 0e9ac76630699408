// The folder tree's peer, for now a SysTreeView32 window without items that keeps the state
// TShellTreeView asks of it (expanded nodes, the selection, the top item), so the program runs
// and navigates; the real view of the nodes comes with the panes' own peers.
#include "framework/TShellTreeView.h"
#include "framework/win32/NativePeer.h"

#include <iterator>
#include <set>

namespace framework::win32 {
namespace {

bool isUnder(const ShellTreeNode *node, const ShellTreeNode *parent, int first, int last)
{
    for (const ShellTreeNode *n = node; n; n = n->parent()) {
        if (n->parent() == parent && n->row() >= first && n->row() <= last)
            return true;
    }
    return false;
}

class WinShellTreePeer : public Peer<framework::ShellTreePeer>, public ShellTreeListener
{
public:
    explicit WinShellTreePeer(TShellTreeView &tree)
        : Peer(tree)
        , tree_(tree)
    {
        tree_.nodes().setListener(this);
    }
    ~WinShellTreePeer() override { tree_.nodes().setListener(nullptr); }

    void setIndent(int) override {}
    void expand(ShellTreeNode *node) override
    {
        if (tree_.nativeExpanding(node))
            expanded_.insert(node);
    }
    void collapse(ShellTreeNode *node) override { expanded_.erase(node); }
    bool isExpanded(const ShellTreeNode *node) const override { return expanded_.count(node) != 0; }
    void select(ShellTreeNode *node) override
    {
        if (node == selected_)
            return;
        selected_ = node;
        tree_.nativeSelectionChanged(node);
    }
    ShellTreeNode *selected() const override { return selected_; }
    void setTopItem(ShellTreeNode *node) override { top_ = node; }
    ShellTreeNode *topItem() const override { return top_; }
    void editName(ShellTreeNode *) override {}

    void nodesAboutToBeInserted(ShellTreeNode *, int, int) override {}
    void nodesInserted(ShellTreeNode *, int, int) override {}
    void nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last) override
    {
        for (auto it = expanded_.begin(); it != expanded_.end();)
            it = isUnder(*it, parent, first, last) ? expanded_.erase(it) : std::next(it);
        if (top_ && isUnder(top_, parent, first, last))
            top_ = nullptr;
        if (selected_ && isUnder(selected_, parent, first, last)) {
            selected_ = parent == tree_.nodes().top() ? nullptr : parent;
            tree_.nativeSelectionChanged(selected_);
        }
    }
    void nodesRemoved(ShellTreeNode *, int, int) override {}
    void childrenAboutToBeReordered(ShellTreeNode *) override {}
    void childrenReordered(ShellTreeNode *) override {}
    void nodeChanged(ShellTreeNode *) override {}
    void expandButtonsChanged(const std::vector<ShellTreeNode *> &) override {}

protected:
    WindowClass windowClass() const override { return {WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES, WS_EX_CLIENTEDGE, L""}; }

private:
    TShellTreeView &tree_;
    std::set<const ShellTreeNode *> expanded_;
    ShellTreeNode *selected_ = nullptr;
    ShellTreeNode *top_ = nullptr;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::ShellTreePeer> framework::backend::createShellTreePeer(TShellTreeView &tree)
{
    return std::make_unique<win32::WinShellTreePeer>(tree);
}
