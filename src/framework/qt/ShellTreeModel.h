// The folder tree's model: the namespace from the desktop down, folders only, read on demand.
#pragma once

#include "shell/ItemIdList.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace framework {

// One row per namespace folder; the desktop is the single top-level row. A node's children are
// read the first time they are asked for (fetchMore). Until then a folder is taken to have
// children; once its row is shown, a worker thread asks the namespace whether it has
// sub-folders at all, and one that has none loses its expand button (so does a folder whose
// read finds none). Nodes keep the raw name bytes of their item, so a name that is not valid
// UTF-8 still reaches the item again.
class ShellTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    struct Node; // one namespace folder; opaque outside the model

    explicit ShellTreeModel(QObject *parent = nullptr);
    ~ShellTreeModel() override;

    // Creates the desktop's node (once).
    void createDesktopNode();
    QModelIndex desktopIndex() const;

    shell::ItemIdList itemIdList(const QModelIndex &node) const;

    // Reads a node's children unless they have been read already.
    void readChildren(const QModelIndex &node);
    bool childrenRead(const QModelIndex &node) const;

    // The child of a read node that stands for one step of an identifier; invalid if none.
    QModelIndex findChild(const QModelIndex &parent, const shell::ItemStep &step) const;

    // Reads a branch again: rows of items that are gone go, new items come in, rows that stay
    // keep their nodes (so the view keeps their expansion and selection). Below the branch,
    // nodes the view shows expanded are read again too; children of collapsed ones are
    // dropped, to be read afresh when they are next expanded.
    using ExpandedTest = std::function<bool(const QModelIndex &)>;
    void reread(const QModelIndex &branch, const ExpandedTest &isExpanded);

    // The node that shows its "open" icon (the tree's selected node).
    void setOpenNode(const QModelIndex &node);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Rows that were taken to have children turned out to have none (the view must lay itself
    // out again to drop their expand buttons).
    void subFoldersKnown();
    // An in-place rename was refused; message says why.
    void renameRefused(const QString &message);
    // A node was given a new name (its children and expansion stay).
    void renamed(const QModelIndex &node, const shell::ItemIdList &oldId, const shell::ItemIdList &newId);

private:
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    shell::ItemIdList idOf(const Node *node) const;
    void read(Node *node);
    void rereadNode(Node *node, const ExpandedTest &isExpanded);
    void dropChildren(Node *node);
    void moveToSortedPlace(Node *node);
    QString displayName(const Node *node) const;
    void queueSubFolderProbe(const QModelIndex &index) const;
    void startSubFolderProbes();
    void applySubFolderProbes(quint64 batch, const std::vector<bool> &hasSubFolders);

    std::unique_ptr<Node> top_; // holds the desktop node as its only child
    QPersistentModelIndex openNode_;

    // Sub-folder probes: rows waiting to be asked about, and batches out on the worker.
    mutable std::vector<QPersistentModelIndex> probeQueue_;
    mutable bool probesScheduled_ = false;
    std::unordered_map<quint64, std::vector<QPersistentModelIndex>> probeBatches_;
    quint64 nextProbeBatch_ = 0;
    QThreadPool probePool_; // last member: joined first, before anything its work reports to
};

} // namespace framework
