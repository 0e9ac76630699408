/*
 * Presents the tree of ShellTreeNode objects as a Qt model with one column. An index carries its
 * node's pointer, and the top node is no row itself: it stands for the invalid index, and its
 * children are the first level. Reads go straight to the nodes, with no copy kept here. Changes
 * arrive through the listener calls, which come in pairs around each insertion, removal or
 * reordering and become Qt's matching begin and end signals. A rename goes the other way, from
 * setData() to the tree view.
 */
#include "framework/qt/ShellTreeModel.h"

#include "framework/TShellTreeView.h"
#include "framework/qt/ValueTypes.h"
#include "shell/qt/ItemIcons.h"

#include <QIcon>

namespace framework::qt {

ShellTreeModel::ShellTreeModel(TShellTreeView &tree)
    : tree_(tree)
    , nodes_(tree.nodes())
{
    nodes_.setListener(this);
}

ShellTreeModel::~ShellTreeModel()
{
    // nodes_ is used here too, so it must outlive the model; without this call it would keep a
    // pointer to a destroyed listener.
    nodes_.setListener(nullptr);
}

QModelIndex ShellTreeModel::indexOf(const ShellTreeNode *node) const
{
    if (!node || node == nodes_.top())
        return {};
    return createIndex(node->row(), 0, const_cast<ShellTreeNode *>(node));
}

QModelIndex ShellTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const ShellTreeNode *node = parent.isValid() ? nodeOf(parent) : nodes_.top();
    const std::vector<ShellTreeNode *> &children = node->children();
    if (static_cast<std::size_t>(row) >= children.size())
        return {};
    return createIndex(row, 0, children[static_cast<std::size_t>(row)]);
}

QModelIndex ShellTreeModel::parent(const QModelIndex &child) const
{
    const ShellTreeNode *node = nodeOf(child);
    // For a first-level node the parent is the top node, which indexOf() turns into the invalid
    // index, Qt's sign for a row without a parent.
    return node ? indexOf(node->parent()) : QModelIndex();
}

int ShellTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children. An invalid index has column -1, so it passes this test and gets
    // the top node's count.
    if (parent.column() > 0)
        return 0;
    const ShellTreeNode *node = parent.isValid() ? nodeOf(parent) : nodes_.top();
    return static_cast<int>(node->children().size());
}

int ShellTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ShellTreeModel::hasChildren(const QModelIndex &parent) const
{
    // Asked for every row the view lays out: it must not touch the file system.
    const ShellTreeNode *node = parent.isValid() ? nodeOf(parent) : nodes_.top();
    // Qt's default would test rowCount(), which counts the children present as nodes; here the
    // node answers for itself.
    return node->hasChildren();
}

QVariant ShellTreeModel::data(const QModelIndex &index, int role) const
{
    const ShellTreeNode *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return fromUtf8(nodes_.displayName(node));
    case Qt::DecorationRole: {
        auto &icons = shell::ItemIcons::instance();
        // The open node gets the open variant of its icon, so the picture depends on nodes_ as
        // well as on the node.
        const bool open = nodes_.openNode() == node;
        if (node->isDesktop()) {
            // The folder icon is the fallback for a theme without a desktop icon.
            return QIcon::fromTheme(QStringLiteral("user-desktop"),
                                    icons.icon(shell::ItemKind::FileSystem, {}, shell::IsFolder, open));
        }
        return icons.icon(node->kind(), node->rawName(), node->flags(), open);
    }
    default:
        return {};
    }
}

bool ShellTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    ShellTreeNode *node = nodeOf(index);
    // Asking flags() keeps one rule for what can be renamed, both for opening an editor and for
    // accepting its text.
    if (!node || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Success is judged by whether the item's id list has changed, so a refused rename and an
    // unchanged name both return false. The node is read again after nativeRename(), which relies
    // on the rename keeping the same node object.
    const shell::ItemIdList before = nodes_.itemIdList(node);
    tree_.nativeRename(node, toUtf8(value.toString()));
    return !(nodes_.itemIdList(node) == before);
}

Qt::ItemFlags ShellTreeModel::flags(const QModelIndex &index) const
{
    const ShellTreeNode *node = nodeOf(index);
    if (!node)
        return {};
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Asked for every row the view paints: the kind tells enough, the file system is not asked.
    if (!node->isDesktop() && node->kind() == shell::ItemKind::FileSystem)
        result |= Qt::ItemIsEditable;
    return result;
}

void ShellTreeModel::nodesAboutToBeInserted(ShellTreeNode *parent, int first, int last)
{
    // Has to run before the children change, as Qt requires. Both ends are included: first 2 and
    // last 4 announce three rows.
    beginInsertRows(indexOf(parent), first, last);
}

void ShellTreeModel::nodesInserted(ShellTreeNode *, int, int)
{
    endInsertRows();
}

void ShellTreeModel::nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last)
{
    // Qt walks up parent() from its persistent indexes during this call to find those below the
    // removed rows, so the nodes must still be linked to their parents.
    beginRemoveRows(indexOf(parent), first, last);
}

void ShellTreeModel::nodesRemoved(ShellTreeNode *, int, int)
{
    endRemoveRows();
}

namespace {
// The parents a layout change names: none stands for the whole tree, the invisible root.
QList<QPersistentModelIndex> layoutParents(const QModelIndex &parent)
{
    if (!parent.isValid())
        return {};
    return {QPersistentModelIndex(parent)};
}
} // namespace

void ShellTreeModel::childrenAboutToBeReordered(ShellTreeNode *parent)
{
    // Emitted before the indexes are gathered, because views and selections may create persistent
    // indexes in answer to it, and those need moving too.
    emit layoutAboutToBeChanged(layoutParents(indexOf(parent)), VerticalSortHint);
    reordering_.clear();
    reorderingNodes_.clear();
    for (const QModelIndex &index : persistentIndexList()) {
        ShellTreeNode *node = nodeOf(index);
        // Only direct children of the parent change their row. Deeper indexes keep their row under
        // their own parent and their node pointer, so they stay valid.
        if (node && node->parent() == parent) {
            reordering_.append(index);
            reorderingNodes_.push_back(node);
        }
    }
}

void ShellTreeModel::childrenReordered(ShellTreeNode *parent)
{
    QModelIndexList moved;
    moved.reserve(reordering_.size());
    for (std::size_t i = 0; i < reorderingNodes_.size(); ++i) {
        ShellTreeNode *node = reorderingNodes_[i];
        // The old index still holds the old row, while node->row() now gives the new one: a child
        // moved from row 4 to row 1 has its index at 4 replaced by one at 1 with the same node.
        // Selection, current row and expanded state follow through this mapping.
        moved.append(createIndex(node->row(), reordering_[static_cast<qsizetype>(i)].column(), node));
    }
    changePersistentIndexList(reordering_, moved);
    reordering_.clear();
    reorderingNodes_.clear();
    // Comes after the persistent indexes are corrected, since views look theirs up again on this
    // signal.
    emit layoutChanged(layoutParents(indexOf(parent)), VerticalSortHint);
}

void ShellTreeModel::nodeChanged(ShellTreeNode *node)
{
    const QModelIndex index = indexOf(node);
    // The top node has no index, so a change to it is not announced.
    if (index.isValid())
        emit dataChanged(index, index);
}

void ShellTreeModel::expandButtonsChanged(const std::vector<ShellTreeNode *> &nodes)
{
    for (ShellTreeNode *node : nodes)
        nodeChanged(node);
    // The view keeps what it found of each row's children at its last layout (for the button it
    // draws and the one it hit-tests), and repaints a changed row's text only, not its branch
    // area: it must lay out and repaint.
    if (!nodes.empty())
        emit expandButtonsNeedLayout();
}

} // namespace framework::qt
