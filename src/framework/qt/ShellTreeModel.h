// The folder tree's nodes (ShellTreeNodes) as a Qt item model: one row per node, the desktop the
// single top-level row. The model owns nothing: it hears of every change to the nodes and tells
// the view, and it hands the view's new names to the tree. Nodes are read when the view expands
// them (the peer tells the tree), never on the model's own initiative: whatever walks the model
// (a view laying out, a model checker) sees the nodes read so far and no more. data() never
// touches the file system beyond what a name needs.
#pragma once

#include "framework/ShellTreeNodes.h"

#include <QAbstractItemModel>

namespace framework {
class TShellTreeView;
}

namespace framework::qt {

class ShellTreeModel : public QAbstractItemModel, public ShellTreeListener
{
    Q_OBJECT

public:
    explicit ShellTreeModel(TShellTreeView &tree);
    ~ShellTreeModel() override;

    QModelIndex indexOf(const ShellTreeNode *node) const;
    // Null for the invisible root.
    ShellTreeNode *nodeOf(const QModelIndex &index) const
    {
        return index.isValid() ? static_cast<ShellTreeNode *>(index.internalPointer()) : nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A new name from the view's editor: the tree renames the item. True when it took the name.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void nodesAboutToBeInserted(ShellTreeNode *parent, int first, int last) override;
    void nodesInserted(ShellTreeNode *parent, int first, int last) override;
    void nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last) override;
    void nodesRemoved(ShellTreeNode *parent, int first, int last) override;
    void childrenAboutToBeReordered(ShellTreeNode *parent) override;
    void childrenReordered(ShellTreeNode *parent) override;
    void nodeChanged(ShellTreeNode *node) override;
    void expandButtonsChanged(const std::vector<ShellTreeNode *> &nodes) override;

signals:
    // Rows' expand buttons came or went: the view lays out its rows again (once, however many).
    void expandButtonsNeedLayout();

private:
    TShellTreeView &tree_;
    ShellTreeNodes &nodes_;
    // Persistent indexes of the children being reordered, and their nodes.
    QModelIndexList reordering_;
    std::vector<ShellTreeNode *> reorderingNodes_;
};

} // namespace framework::qt
