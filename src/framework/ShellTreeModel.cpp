/*
 * Serves a folder tree to Qt views, listing a folder only when its children are first wanted. Each
 * index carries a Node pointer, with nodeOf and indexOf converting between the two, and the
 * invalid index stands for the unseen node top_, which owns the desktop node. Rows arrive through
 * read, and reread later merges a new listing into them so that surviving nodes keep their address
 * and what hangs below them. Changes to a children vector sit between the matching Qt begin and
 * end calls, or the layout signals, and must leave each row number equal to the node's position.
 */
#include "framework/ShellTreeModel.h"

#include "framework/ShellTreeNameOrder.h"
#include "framework/ShellTreeWaitCursor.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/qt/ItemIcons.h"

#include <QIcon>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace framework {

// A parent owns its children, and parent is a plain pointer back. The value of row must match the
// position in parent->children, because indexOf and parent() build indexes from it without
// searching.
struct ShellTreeModel::Node {
    Node *parent = nullptr;
    int row = 0;
    shell::ItemKind kind = shell::ItemKind::FileSystem;
    std::uint8_t flags = shell::IsFolder;
    bool isDesktop = false;
    // When true, an empty children list means that the folder showed no sub-folders. When false,
    // nothing has been listed yet and mayHaveChildren answers in its place.
    bool childrenRead = false;
    bool mayHaveChildren = true; // until read: a folder is taken to have sub-folders
    std::string name;            // raw bytes of the item's last step
    std::vector<std::unique_ptr<Node>> children;
    mutable QString display; // made when first shown
    mutable bool displayKnown = false;
};

namespace {

using Node = ShellTreeModel::Node;

// Identity of a child within its folder: its kind and raw name.
std::string keyOf(shell::ItemKind kind, std::string_view name)
{
    // The kind goes in as one leading byte, so two items with the same name but different kinds
    // get different keys.
    std::string key;
    key.reserve(name.size() + 1);
    key.push_back(static_cast<char>(kind));
    key.append(name);
    return key;
}

// Rows before from are left alone, so callers must pass the first position whose content changed.
void renumber(Node *parent, std::size_t from)
{
    for (std::size_t i = from; i < parent->children.size(); ++i)
        parent->children[i]->row = static_cast<int>(i);
}

std::unique_ptr<Node> makeNode(Node *parent, const shell::FolderListing &listing, std::uint32_t entry)
{
    auto node = std::make_unique<Node>();
    node->parent = parent;
    node->kind = listing.entries[entry].kind;
    node->flags = listing.entries[entry].flags;
    node->name.assign(listing.name(entry));
    return node;
}

} // namespace

ShellTreeModel::ShellTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , top_(std::make_unique<Node>())
{
    // Marked as read so that hasChildren for the invalid index looks at the actual children;
    // mayHaveChildren starts out true and would claim children before the desktop is there.
    top_->childrenRead = true;
}

ShellTreeModel::~ShellTreeModel() = default;

// A second call finds the child in place and does nothing, so there is at most one desktop node,
// at row 0.
void ShellTreeModel::createDesktopNode()
{
    if (!top_->children.empty())
        return;
    auto desktop = std::make_unique<Node>();
    desktop->parent = top_.get();
    desktop->isDesktop = true;
    beginInsertRows({}, 0, 0);
    top_->children.push_back(std::move(desktop));
    endInsertRows();
}

QModelIndex ShellTreeModel::desktopIndex() const
{
    return top_->children.empty() ? QModelIndex() : createIndex(0, 0, top_->children.front().get());
}

ShellTreeModel::Node *ShellTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : top_.get();
}

QModelIndex ShellTreeModel::indexOf(const Node *node) const
{
    if (!node || node == top_.get())
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

// Steps are collected from the node upwards and applied in reverse. For A below the desktop and B
// below A the chain is B, A, and the identifier is built as A, then B. The desktop adds no step,
// so its identifier is the empty list.
shell::ItemIdList ShellTreeModel::idOf(const Node *node) const
{
    std::vector<const Node *> chain;
    for (; node && node != top_.get() && !node->isDesktop; node = node->parent)
        chain.push_back(node);
    shell::ItemIdList id;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        id = id.child((*it)->kind, (*it)->name);
    return id;
}

shell::ItemIdList ShellTreeModel::itemIdList(const QModelIndex &node) const
{
    return node.isValid() ? idOf(nodeOf(node)) : shell::ItemIdList();
}

void ShellTreeModel::readChildren(const QModelIndex &node)
{
    if (node.isValid())
        read(nodeOf(node));
}

bool ShellTreeModel::childrenRead(const QModelIndex &node) const
{
    return node.isValid() && nodeOf(node)->childrenRead;
}

// Fills a node once. A folder that cannot be listed counts as read and empty, so it is not listed
// again each time a view asks.
void ShellTreeModel::read(Node *node)
{
    if (node->childrenRead)
        return;
    ShellTreeWaitCursor busy;
    shell::FolderListing listing;
    shell::Namespace::list(idOf(node), shell::ListWhat::FoldersOnly, listing); // unreadable: none
    const std::vector<std::uint32_t> order = ShellTreeNameOrder::sorted(listing);
    // Set before the rows are announced, so that canFetchMore already answers no if a view asks
    // during the insertion.
    node->childrenRead = true;
    node->mayHaveChildren = !order.empty();
    // With no entries the last row would be -1, which is not a range beginInsertRows accepts.
    if (order.empty())
        return;
    beginInsertRows(indexOf(node), 0, static_cast<int>(order.size()) - 1);
    node->children.reserve(order.size());
    for (std::uint32_t entry : order) {
        node->children.push_back(makeNode(node, listing, entry));
        node->children.back()->row = static_cast<int>(node->children.size()) - 1;
    }
    endInsertRows();
}

// Searches only the children already held and never lists the folder, so for an unread parent it
// returns an invalid index.
QModelIndex ShellTreeModel::findChild(const QModelIndex &parent, const shell::ItemStep &step) const
{
    if (!parent.isValid())
        return {};
    for (const auto &child : nodeOf(parent)->children) {
        if (child->kind == step.kind && child->name == step.name)
            return indexOf(child.get());
    }
    return {};
}

void ShellTreeModel::reread(const QModelIndex &branch, const ExpandedTest &isExpanded)
{
    if (branch.isValid())
        rereadNode(nodeOf(branch), isExpanded);
}

// Merges a fresh listing in a fixed order: remove what is gone, reorder the survivors if needed,
// insert what is new, then go down into the children. Each stage counts on the rows the one before
// it left. A node that was never read has nothing to merge and is left for read.
void ShellTreeModel::rereadNode(Node *node, const ExpandedTest &isExpanded)
{
    if (!node->childrenRead)
        return;
    shell::FolderListing listing;
    shell::Namespace::list(idOf(node), shell::ListWhat::FoldersOnly, listing);
    const std::vector<std::uint32_t> order = ShellTreeNameOrder::sorted(listing);
    std::unordered_map<std::string, std::size_t> fresh; // key → place in the new order
    fresh.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        fresh.emplace(keyOf(listing.entries[order[i]].kind, listing.name(order[i])), i);

    const QModelIndex parentIndex = indexOf(node);
    auto &kids = node->children;
    auto placeOf = [&](const Node &child) {
        const auto it = fresh.find(keyOf(child.kind, child.name));
        return it == fresh.end() ? std::size_t(-1) : it->second;
    };

    // Rows of items that are gone, from the end, a run at a time.
    for (int r = static_cast<int>(kids.size()) - 1; r >= 0;) {
        if (placeOf(*kids[r]) != std::size_t(-1)) {
            --r;
            continue;
        }
        const int last = r;
        while (r >= 0 && placeOf(*kids[r]) == std::size_t(-1))
            --r;
        // With children A, B, C, D of which B and C are gone, last is 2 and r stops at 0, so first
        // is 1 and rows 1 to 2 go in one step. Working from the end keeps the rows still to be
        // tested at their old numbers.
        const int first = r + 1;
        beginRemoveRows(parentIndex, first, last);
        kids.erase(kids.begin() + first, kids.begin() + last + 1);
        // Must come before endRemoveRows, after which views ask for indexes again and those are
        // built from row.
        renumber(node, first);
        endRemoveRows();
    }

    // The rows that stay keep their order unless the namespace reordered virtual items.
    std::vector<bool> stays(order.size(), false);
    bool ordered = true;
    // After the removals each remaining child has an entry in fresh, so place is a valid index
    // into stays here.
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t place = placeOf(*kids[i]);
        stays[place] = true;
        if (i > 0 && place < placeOf(*kids[i - 1]))
            ordered = false;
    }
    if (!ordered) {
        emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)}, VerticalSortHint);
        // Taken after layoutAboutToBeChanged, because views may create persistent indexes in
        // answer to that signal and those have to be moved too.
        const QModelIndexList before = persistentIndexList();
        std::vector<Node *> moved;
        QModelIndexList from;
        for (const QModelIndex &index : before) {
            // Only direct children of this node get new rows. Indexes further down hold their own
            // node and a row within their own parent, and both stay as they are.
            if (index.isValid() && nodeOf(index)->parent == node) {
                from.append(index);
                moved.push_back(nodeOf(index));
            }
        }
        // Sorting moves the owning pointers, not the nodes, so the pointers in moved stay good and
        // their renumbered rows give the new indexes.
        std::stable_sort(kids.begin(), kids.end(),
                         [&](const auto &a, const auto &b) { return placeOf(*a) < placeOf(*b); });
        renumber(node, 0);
        QModelIndexList to;
        for (std::size_t i = 0; i < moved.size(); ++i)
            to.append(createIndex(moved[i]->row, from[static_cast<int>(i)].column(), moved[i]));
        changePersistentIndexList(from, to);
        emit layoutChanged({QPersistentModelIndex(parentIndex)}, VerticalSortHint);
    }

    // New items, a run at a time, between the rows that stay.
    int row = 0;
    for (std::size_t i = 0; i < order.size();) {
        if (stays[i]) {
            ++row;
            ++i;
            continue;
        }
        // For the new order A, X, Y, D with A and D kept, the run starts at i = 1 with row = 1 and
        // has count 2. X and Y become rows 1 and 2, and row moves on to 3, where D now stands.
        const std::size_t runStart = i;
        while (i < order.size() && !stays[i])
            ++i;
        const int count = static_cast<int>(i - runStart);
        beginInsertRows(parentIndex, row, row + count - 1);
        std::vector<std::unique_ptr<Node>> run;
        run.reserve(static_cast<std::size_t>(count));
        for (std::size_t k = runStart; k < i; ++k)
            run.push_back(makeNode(node, listing, order[k]));
        kids.insert(kids.begin() + row, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        renumber(node, static_cast<std::size_t>(row));
        endInsertRows();
        row += count;
    }
    node->mayHaveChildren = !kids.empty();

    // Below the branch: expanded nodes are read again; the others forget their children, unless
    // the selected node is among them.
    const Node *open = openNode_.isValid() ? nodeOf(openNode_) : nullptr;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Node *child = kids[i].get();
        if (!child->childrenRead)
            continue;
        bool holdsOpen = false;
        // Climbs from the open node to the top, so a child counts as holding it both when it is
        // the open node and when it is any ancestor of it.
        for (const Node *n = open; n; n = n->parent) {
            if (n == child) {
                holdsOpen = true;
                break;
            }
        }
        // A collapsed child on the way to the open node is merged instead of dropped, since
        // dropping it would destroy the open node.
        if (holdsOpen || isExpanded(indexOf(child)))
            rereadNode(child, isExpanded);
        else
            dropChildren(child);
    }
}

void ShellTreeModel::dropChildren(Node *node)
{
    if (!node->children.empty()) {
        beginRemoveRows(indexOf(node), 0, static_cast<int>(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    // The node is back in its unread state: canFetchMore offers it again, and mayHaveChildren
    // keeps its expand button until the next read settles the matter.
    node->childrenRead = false;
    node->mayHaveChildren = true;
}

void ShellTreeModel::setOpenNode(const QModelIndex &node)
{
    if (QModelIndex(openNode_) == node)
        return;
    const QModelIndex previous = openNode_;
    // Assigned before the signals go out, because data compares against openNode_ to choose the
    // open or closed icon for both the old and the new row.
    openNode_ = node;
    const QList<int> roles{Qt::DecorationRole};
    if (previous.isValid())
        emit dataChanged(previous, previous, roles);
    if (node.isValid())
        emit dataChanged(node, node, roles);
}

QModelIndex ShellTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const Node *p = nodeOf(parent);
    if (static_cast<std::size_t>(row) >= p->children.size())
        return {};
    return createIndex(row, 0, p->children[static_cast<std::size_t>(row)].get());
}

// The parent of the desktop node is top_, which indexOf turns into an invalid index, so the
// desktop appears as a top-level row.
QModelIndex ShellTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOf(nodeOf(child)->parent);
}

int ShellTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int ShellTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ShellTreeModel::hasChildren(const QModelIndex &parent) const
{
    // Called for every row the view lays out: it must not touch the file system.
    const Node *node = nodeOf(parent);
    return node->childrenRead ? !node->children.empty() : node->mayHaveChildren;
}

bool ShellTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return parent.isValid() && !nodeOf(parent)->childrenRead;
}

void ShellTreeModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        read(nodeOf(parent));
}

// Asks the namespace once and keeps the text. Whoever changes the name must clear displayKnown, as
// setData does, or the old text stays on screen.
const QString &ShellTreeModel::displayName(const Node *node) const
{
    if (!node->displayKnown) {
        node->display = QString::fromStdString(shell::Namespace::displayName(idOf(node)));
        node->displayKnown = true;
    }
    return node->display;
}

QVariant ShellTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayName(node);
    case Qt::DecorationRole: {
        const bool open = openNode_.isValid() && nodeOf(openNode_) == node;
        if (node->isDesktop) {
            return QIcon::fromTheme(QStringLiteral("user-desktop"),
                                    shell::ItemIcons::instance().icon(shell::ItemKind::FileSystem, {},
                                                                      shell::IsFolder, open));
        }
        return shell::ItemIcons::instance().icon(node->kind, node->name, node->flags, open);
    }
    default:
        return {};
    }
}

Qt::ItemFlags ShellTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Node *node = nodeOf(index);
    // The desktop node has the default kind FileSystem, so the kind alone would make it editable;
    // isDesktop has to be tested as well.
    if (!node->isDesktop && node->kind == shell::ItemKind::FileSystem)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ShellTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Node *node = nodeOf(index);
    const QString text = value.toString();
    // An edit that leaves the shown text alone keeps the item's own bytes, which the shown
    // text may not carry (a name that is not valid UTF-8).
    if (text == displayName(node))
        return false;
    // Taken before the name changes, since idOf builds the identifier from node->name and the
    // renamed signal needs the old one.
    const shell::ItemIdList oldId = idOf(node);
    const shell::OperationResult result = shell::FileOperations::rename(oldId, text.toStdString());
    if (!result.ok) {
        emit renameRefused(QString::fromStdString(result.error));
        return false;
    }
    // The name comes from the item the rename reports, and from the typed text only when the
    // result names no item below the desktop.
    node->name = result.newItem.isDesktop() ? text.toStdString() : std::string(result.newItem.last().name);
    node->displayKnown = false;
    const QModelIndex renamedIndex = indexOf(node);
    emit dataChanged(renamedIndex, renamedIndex);
    moveToSortedPlace(node);
    // The index is made again here, because the move may have given the node another row than
    // renamedIndex has.
    emit renamed(indexOf(node), oldId, idOf(node));
    return true;
}

void ShellTreeModel::moveToSortedPlace(Node *node)
{
    Node *parent = node->parent;
    auto &kids = parent->children;
    const int from = node->row;
    int to = static_cast<int>(kids.size()); // the row it goes before, in the rows as they are now
    for (std::size_t r = 0; r < kids.size(); ++r) {
        const Node *sibling = kids[r].get();
        if (sibling == node || sibling->kind != shell::ItemKind::FileSystem)
            continue;
        if (ShellTreeNameOrder::less(node->name, sibling->name)) {
            to = static_cast<int>(r);
            break;
        }
    }
    // When to is from + 1, the first sibling that sorts after the node is already right below it.
    // Qt refuses a move onto the same place, so this returns before beginMoveRows.
    if (to == from || to == from + 1)
        return;
    const QModelIndex parentIndex = indexOf(parent);
    if (!beginMoveRows(parentIndex, from, from, parentIndex, to))
        return;
    std::unique_ptr<Node> moving = std::move(kids[static_cast<std::size_t>(from)]);
    kids.erase(kids.begin() + from);
    // The target was counted with the node still in the list. Moving from row 1 to before row 4
    // inserts at 3 once the node is out; moving from 4 to before 1 inserts at 1. In both cases the
    // rows from 1 on are renumbered.
    const int at = to > from ? to - 1 : to;
    kids.insert(kids.begin() + at, std::move(moving));
    renumber(parent, static_cast<std::size_t>(std::min(from, at)));
    endMoveRows();
}

} // namespace framework
