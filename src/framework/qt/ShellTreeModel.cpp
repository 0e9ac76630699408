#include "framework/ShellTreeModel.h"

#include "framework/ShellTreeWaitCursor.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/NaturalCompare.h"
#include "shell/SortedFolder.h"
#include "shell/Utf8.h"
#include "shell/qt/ItemIcons.h"

#include <QIcon>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace framework {

// A node is small and carries no name of its own: its name, kind and flags are its entry in
// the listing its parent keeps. What a node knows of its children lives in a branch of its own,
// made when they are read, and the children of a first read live in one block: a folder of
// thousands of sub-folders costs a handful of allocations, not thousands.
struct ShellTreeModel::Node {
    struct Branch {
        shell::FolderListing listing;  // the children's names and kinds
        std::unique_ptr<Node[]> block; // the children made by the first read
        std::vector<Node *> children;  // in display order; owned here unless inBlock
    };

    Node *parent = nullptr;
    std::unique_ptr<Branch> branch;
    std::uint32_t entry = 0; // this node's entry in the parent's listing
    int row = 0;
    bool inBlock = false;
    bool isDesktop = false;
    bool childrenRead = false;
    bool mayHaveChildren = true; // until read: a folder is taken to have sub-folders
    bool probed = false;         // whether its sub-folders have been asked about

    Node() = default;
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    ~Node() { clearChildren(); }

    const std::vector<Node *> &children() const
    {
        static const std::vector<Node *> none;
        return branch ? branch->children : none;
    }
    Branch &ownBranch()
    {
        if (!branch)
            branch = std::make_unique<Branch>();
        return *branch;
    }

    void clearChildren()
    {
        if (!branch)
            return;
        for (Node *child : branch->children) {
            if (!child->inBlock)
                delete child;
        }
        branch.reset();
    }

    // A child that is taken out: its own branch goes now; a block slot stays until the block goes.
    static void discard(Node *child)
    {
        if (child->inBlock)
            child->clearChildren();
        else
            delete child;
    }

    const shell::FolderListing::Entry &listed() const { return parent->branch->listing.entries[entry]; }
    std::string_view name() const { return isDesktop ? std::string_view() : parent->branch->listing.name(entry); }
    shell::ItemKind kind() const { return isDesktop ? shell::ItemKind::FileSystem : listed().kind; }
    std::uint8_t flags() const { return isDesktop ? std::uint8_t(shell::IsFolder) : listed().flags; }
};

namespace {

using Node = ShellTreeModel::Node;

// Identity of a child within its folder: its kind and raw name.
std::string keyOf(shell::ItemKind kind, std::string_view name)
{
    std::string key;
    key.reserve(name.size() + 1);
    key.push_back(static_cast<char>(kind));
    key.append(name);
    return key;
}

void renumber(Node *parent, std::size_t from)
{
    std::vector<Node *> &kids = parent->branch->children;
    for (std::size_t i = from; i < kids.size(); ++i)
        kids[i]->row = static_cast<int>(i);
}

} // namespace

ShellTreeModel::ShellTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , top_(std::make_unique<Node>())
{
    top_->childrenRead = true;
    probePool_.setMaxThreadCount(1);
}

ShellTreeModel::~ShellTreeModel()
{
    probePool_.clear();
    probePool_.waitForDone();
}

void ShellTreeModel::createDesktopNode()
{
    if (!top_->children().empty())
        return;
    auto *desktop = new Node;
    desktop->parent = top_.get();
    desktop->isDesktop = true;
    beginInsertRows({}, 0, 0);
    top_->ownBranch().children.push_back(desktop);
    endInsertRows();
}

QModelIndex ShellTreeModel::desktopIndex() const
{
    return top_->children().empty() ? QModelIndex() : createIndex(0, 0, top_->children().front());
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

shell::ItemIdList ShellTreeModel::idOf(const Node *node) const
{
    std::vector<const Node *> chain;
    for (; node && node != top_.get() && !node->isDesktop; node = node->parent)
        chain.push_back(node);
    shell::ItemIdList id;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        id = id.child((*it)->kind(), (*it)->name());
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

void ShellTreeModel::read(Node *node)
{
    if (node->childrenRead)
        return;
    ShellTreeWaitCursor busy;
    auto branch = std::make_unique<Node::Branch>();
    shell::Namespace::list(idOf(node), shell::ListWhat::FoldersOnly, branch->listing); // unreadable: none
    const std::vector<std::uint32_t> order = shell::sortedOrder(branch->listing);
    node->childrenRead = true;
    node->mayHaveChildren = !order.empty();
    if (order.empty())
        return;
    const std::size_t count = order.size();
    beginInsertRows(indexOf(node), 0, static_cast<int>(count) - 1);
    branch->block = std::make_unique<Node[]>(count);
    branch->children.resize(count);
    for (std::size_t row = 0; row < count; ++row) {
        Node *child = &branch->block[row];
        child->parent = node;
        child->entry = order[row];
        child->row = static_cast<int>(row);
        child->inBlock = true;
        branch->children[row] = child;
    }
    node->branch = std::move(branch);
    endInsertRows();
}

QModelIndex ShellTreeModel::findChild(const QModelIndex &parent, const shell::ItemStep &step) const
{
    if (!parent.isValid())
        return {};
    for (const Node *child : nodeOf(parent)->children()) {
        if (child->kind() == step.kind && child->name() == step.name)
            return indexOf(child);
    }
    return {};
}

void ShellTreeModel::reread(const QModelIndex &branch, const ExpandedTest &isExpanded)
{
    if (branch.isValid())
        rereadNode(nodeOf(branch), isExpanded);
}

void ShellTreeModel::rereadNode(Node *node, const ExpandedTest &isExpanded)
{
    if (!node->childrenRead)
        return;
    shell::FolderListing listing;
    shell::Namespace::list(idOf(node), shell::ListWhat::FoldersOnly, listing);
    const std::vector<std::uint32_t> order = shell::sortedOrder(listing);
    std::unordered_map<std::string, std::size_t> fresh; // key → place in the new order
    fresh.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        fresh.emplace(keyOf(listing.entries[order[i]].kind, listing.name(order[i])), i);

    const QModelIndex parentIndex = indexOf(node);
    auto &kids = node->ownBranch().children;
    std::vector<std::size_t> placeOf(kids.size()); // each row's place in the new order, or none
    constexpr std::size_t kGone = std::size_t(-1);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const auto it = fresh.find(keyOf(kids[i]->kind(), kids[i]->name()));
        placeOf[i] = it == fresh.end() ? kGone : it->second;
    }

    // Rows of items that are gone, from the end, a run at a time.
    for (int r = static_cast<int>(kids.size()) - 1; r >= 0;) {
        if (placeOf[r] != kGone) {
            --r;
            continue;
        }
        const int last = r;
        while (r >= 0 && placeOf[r] == kGone)
            --r;
        const int first = r + 1;
        beginRemoveRows(parentIndex, first, last);
        for (int i = first; i <= last; ++i)
            Node::discard(kids[i]);
        kids.erase(kids.begin() + first, kids.begin() + last + 1);
        placeOf.erase(placeOf.begin() + first, placeOf.begin() + last + 1);
        renumber(node, first);
        endRemoveRows();
    }

    // The rows that stay now take their names from the new listing.
    std::vector<bool> stays(order.size(), false);
    bool ordered = true;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        stays[placeOf[i]] = true;
        kids[i]->entry = order[placeOf[i]];
        if (i > 0 && placeOf[i] < placeOf[i - 1])
            ordered = false;
    }
    node->branch->listing = std::move(listing);

    // They keep their order unless the namespace reordered its virtual items.
    if (!ordered) {
        emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)}, VerticalSortHint);
        QModelIndexList from;
        std::vector<Node *> moved;
        for (const QModelIndex &index : persistentIndexList()) {
            if (index.isValid() && nodeOf(index)->parent == node) {
                from.append(index);
                moved.push_back(nodeOf(index));
            }
        }
        std::vector<std::pair<std::size_t, Node *>> byPlace;
        for (std::size_t i = 0; i < kids.size(); ++i)
            byPlace.emplace_back(placeOf[i], kids[i]);
        std::sort(byPlace.begin(), byPlace.end());
        for (std::size_t i = 0; i < kids.size(); ++i)
            kids[i] = byPlace[i].second;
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
        const std::size_t runStart = i;
        while (i < order.size() && !stays[i])
            ++i;
        const int count = static_cast<int>(i - runStart);
        beginInsertRows(parentIndex, row, row + count - 1);
        std::vector<Node *> run;
        run.reserve(static_cast<std::size_t>(count));
        for (std::size_t k = runStart; k < i; ++k) {
            auto *child = new Node;
            child->parent = node;
            child->entry = order[k];
            run.push_back(child);
        }
        kids.insert(kids.begin() + row, run.begin(), run.end());
        renumber(node, static_cast<std::size_t>(row));
        endInsertRows();
        row += count;
    }
    node->mayHaveChildren = !kids.empty();
    if (kids.empty()) {
        node->clearChildren(); // nothing refers to the old block any more
        return;
    }

    // Below the branch: expanded nodes are read again; the others forget their children, unless
    // the selected node is among them.
    const Node *open = openNode_.isValid() ? nodeOf(openNode_) : nullptr;
    for (Node *child : kids) {
        if (!child->childrenRead)
            continue;
        bool holdsOpen = false;
        for (const Node *n = open; n; n = n->parent) {
            if (n == child) {
                holdsOpen = true;
                break;
            }
        }
        if (holdsOpen || isExpanded(indexOf(child)))
            rereadNode(child, isExpanded);
        else
            dropChildren(child);
    }
}

void ShellTreeModel::dropChildren(Node *node)
{
    if (!node->children().empty()) {
        beginRemoveRows(indexOf(node), 0, static_cast<int>(node->children().size()) - 1);
        node->clearChildren();
        endRemoveRows();
    }
    node->clearChildren();
    node->childrenRead = false;
    node->mayHaveChildren = true;
    node->probed = false;
}

void ShellTreeModel::setOpenNode(const QModelIndex &node)
{
    if (QModelIndex(openNode_) == node)
        return;
    const QModelIndex previous = openNode_;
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
    const std::vector<Node *> &kids = p->children();
    if (static_cast<std::size_t>(row) >= kids.size())
        return {};
    return createIndex(row, 0, kids[static_cast<std::size_t>(row)]);
}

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
    return static_cast<int>(nodeOf(parent)->children().size());
}

int ShellTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ShellTreeModel::hasChildren(const QModelIndex &parent) const
{
    // Called for every row the view lays out: it must not touch the file system.
    const Node *node = nodeOf(parent);
    return node->childrenRead ? !node->children().empty() : node->mayHaveChildren;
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

QString ShellTreeModel::displayName(const Node *node) const
{
    // A file-system item shows its own name, made readable; only the others need the namespace.
    if (!node->isDesktop && node->kind() == shell::ItemKind::FileSystem)
        return QString::fromStdString(shell::toValidUtf8(node->name()));
    return QString::fromStdString(shell::Namespace::displayName(idOf(node)));
}

QVariant ShellTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        if (!node->childrenRead && !node->probed && !node->isDesktop)
            queueSubFolderProbe(index); // the row is shown: worth knowing its expand button
        return displayName(node);
    case Qt::EditRole:
        return displayName(node);
    case Qt::DecorationRole: {
        const bool open = openNode_.isValid() && nodeOf(openNode_) == node;
        if (node->isDesktop) {
            return QIcon::fromTheme(QStringLiteral("user-desktop"),
                                    shell::ItemIcons::instance().icon(shell::ItemKind::FileSystem, {},
                                                                      shell::IsFolder, open));
        }
        return shell::ItemIcons::instance().icon(node->kind(), node->name(), node->flags(), open);
    }
    default:
        return {};
    }
}

void ShellTreeModel::queueSubFolderProbe(const QModelIndex &index) const
{
    nodeOf(index)->probed = true;
    probeQueue_.emplace_back(index);
    if (!probesScheduled_) {
        probesScheduled_ = true;
        // Once the paint that asked is over, all rows it showed go in one batch.
        QMetaObject::invokeMethod(const_cast<ShellTreeModel *>(this), &ShellTreeModel::startSubFolderProbes,
                                  Qt::QueuedConnection);
    }
}

void ShellTreeModel::startSubFolderProbes()
{
    probesScheduled_ = false;
    std::vector<QPersistentModelIndex> rows;
    rows.swap(probeQueue_);
    std::vector<shell::ItemIdList> folders;
    std::vector<QPersistentModelIndex> stillThere;
    for (const QPersistentModelIndex &row : rows) {
        if (row.isValid() && !nodeOf(row)->childrenRead) {
            folders.push_back(idOf(nodeOf(row)));
            stillThere.push_back(row);
        }
    }
    if (folders.empty())
        return;
    const quint64 batch = nextProbeBatch_++;
    probeBatches_.emplace(batch, std::move(stillThere)); // persistent indexes stay on this thread
    probePool_.start([this, batch, folders = std::move(folders)] {
        std::vector<bool> answers;
        answers.reserve(folders.size());
        for (const shell::ItemIdList &folder : folders)
            answers.push_back(shell::Namespace::hasSubFolders(folder));
        // The model outlives this work: its destructor waits for it.
        QMetaObject::invokeMethod(
            this, [this, batch, answers] { applySubFolderProbes(batch, answers); }, Qt::QueuedConnection);
    });
}

void ShellTreeModel::applySubFolderProbes(quint64 batch, const std::vector<bool> &hasSubFolders)
{
    const auto it = probeBatches_.find(batch);
    if (it == probeBatches_.end())
        return;
    const std::vector<QPersistentModelIndex> rows = std::move(it->second);
    probeBatches_.erase(it);
    bool lostButtons = false;
    for (std::size_t i = 0; i < rows.size() && i < hasSubFolders.size(); ++i) {
        if (!rows[i].isValid())
            continue;
        Node *node = nodeOf(rows[i]);
        if (node->childrenRead || node->mayHaveChildren == hasSubFolders[i])
            continue;
        node->mayHaveChildren = hasSubFolders[i];
        lostButtons = lostButtons || !hasSubFolders[i];
    }
    if (lostButtons)
        emit subFoldersKnown();
}

Qt::ItemFlags ShellTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Node *node = nodeOf(index);
    if (!node->isDesktop && node->kind() == shell::ItemKind::FileSystem)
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
    const shell::ItemIdList oldId = idOf(node);
    const shell::OperationResult result = shell::FileOperations::rename(oldId, text.toStdString());
    if (!result.ok) {
        emit renameRefused(QString::fromStdString(result.error));
        return false;
    }
    // The new name goes into the parent's listing, where the node's name lives.
    const std::string newName = result.newItem.isDesktop() ? text.toStdString() : std::string(result.newItem.last().name);
    shell::FolderListing &listing = node->parent->branch->listing;
    shell::FolderListing::Entry &entry = listing.entries[node->entry];
    entry.nameOffset = static_cast<std::uint32_t>(listing.names.size());
    entry.nameLength = static_cast<std::uint32_t>(newName.size());
    listing.names.append(newName);
    listing.names.push_back('\0');
    const QModelIndex renamedIndex = indexOf(node);
    emit dataChanged(renamedIndex, renamedIndex);
    moveToSortedPlace(node);
    emit renamed(indexOf(node), oldId, idOf(node));
    return true;
}

void ShellTreeModel::moveToSortedPlace(Node *node)
{
    Node *parent = node->parent;
    auto &kids = parent->branch->children;
    const int from = node->row;
    int to = static_cast<int>(kids.size()); // the row it goes before, in the rows as they are now
    for (std::size_t r = 0; r < kids.size(); ++r) {
        const Node *sibling = kids[r];
        if (sibling == node || sibling->kind() != shell::ItemKind::FileSystem)
            continue;
        if (shell::naturalCompare(node->name(), sibling->name()) < 0) {
            to = static_cast<int>(r);
            break;
        }
    }
    if (to == from || to == from + 1)
        return;
    const QModelIndex parentIndex = indexOf(parent);
    if (!beginMoveRows(parentIndex, from, from, parentIndex, to))
        return;
    Node *moving = kids[static_cast<std::size_t>(from)];
    kids.erase(kids.begin() + from);
    const int at = to > from ? to - 1 : to;
    kids.insert(kids.begin() + at, moving);
    renumber(parent, static_cast<std::size_t>(std::min(from, at)));
    endMoveRows();
}

} // namespace framework
