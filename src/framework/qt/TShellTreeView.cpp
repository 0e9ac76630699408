#include "framework/TShellTreeView.h"

#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/ShellContextMenu.h"
#include "framework/ShellTreeModel.h"
#include "framework/ShellTreeWaitCursor.h"
#include "framework/TApplication.h"
#include "framework/TShellChangeThread.h"
#include "framework/TShellListView.h"
#include "shell/Namespace.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>

#include <vector>

namespace framework {
namespace {

// The same path below a folder that has been given a new name.
shell::ItemIdList rebased(const shell::ItemIdList &id, const shell::ItemIdList &oldPrefix,
                          const shell::ItemIdList &newPrefix)
{
    const std::vector<shell::ItemStep> steps = id.steps();
    shell::ItemIdList out = newPrefix;
    for (std::size_t i = oldPrefix.depth(); i < steps.size(); ++i)
        out = out.child(steps[i].kind, steps[i].name);
    return out;
}

} // namespace

// Marks a navigation of the tree's own. The path setter and the list's requests do nothing
// meanwhile, and a change the watch reports in between is dealt with afterwards, when no
// navigation holds on to nodes.
class TShellTreeView::NavigationScope
{
public:
    explicit NavigationScope(TShellTreeView &tree)
        : tree_(tree)
        , outer_(tree.navigating_)
    {
        tree_.navigating_ = true;
    }
    ~NavigationScope()
    {
        tree_.navigating_ = outer_;
        if (!outer_ && tree_.changePending_) {
            tree_.changePending_ = false;
            QMetaObject::invokeMethod(
                &tree_, [tree = &tree_, generation = tree_.watchGeneration_] { tree->onWatchedFolderChanged(generation); },
                Qt::QueuedConnection);
        }
    }
    NavigationScope(const NavigationScope &) = delete;
    NavigationScope &operator=(const NavigationScope &) = delete;

private:
    TShellTreeView &tree_;
    const bool outer_;
};

TShellTreeView::TShellTreeView(QWidget *parent)
    : QTreeView(parent)
    , model_(new ShellTreeModel(this))
{
    setModel(model_);
    setHeaderHidden(true);
    setRootIsDecorated(false); // no lines or expand button at the root level
    setIndentation(19);
    setUniformRowHeights(true); // keeps layout and scrolling cheap with thousands of siblings
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setAnimated(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setAutoFillBackground(true);

    connect(this, &QTreeView::expanded, this, &TShellTreeView::onExpanded);
    connect(model_, &ShellTreeModel::subFoldersKnown, this, [this] { scheduleDelayedItemsLayout(); });
    connect(model_, &ShellTreeModel::renameRefused, this, &TShellTreeView::showError);
    connect(model_, &ShellTreeModel::renamed, this, &TShellTreeView::onRenamed);
}

TShellTreeView::~TShellTreeView()
{
    // The watch's thread must be joined before the model it reports to goes.
    ++watchGeneration_;
    watch_.reset();
}

void TShellTreeView::setAutoRefresh(bool on)
{
    if (autoRefresh_ == on)
        return;
    autoRefresh_ = on;
    if (!loaded_)
        return;
    if (on) {
        watchFolder(watchedFolder_);
    } else {
        ++watchGeneration_;
        watch_.reset();
    }
}

void TShellTreeView::loaded()
{
    if (loaded_)
        return;
    model_->createDesktopNode();
    const QModelIndex desktop = model_->desktopIndex();
    {
        NavigationScope scope(*this);
        model_->readChildren(desktop);
        expand(desktop);
        selectNode(desktop);
    }
    loaded_ = true;
    watchFolder(shell::ItemIdList());
}

void TShellTreeView::setPath(const std::string &path)
{
    if (navigating_ || !loaded_)
        return;
    const std::optional<shell::ItemIdList> target = shell::Namespace::parsePath(path);
    if (!target)
        throw EInvalidPath("Fehler beim Festlegen des Pfades: \"" + path + "\"");
    const QModelIndex current = currentIndex();
    if (current.isValid() && shell::Namespace::sameObject(model_->itemIdList(current), *target))
        return;
    navigateTo(*target, true);
}

void TShellTreeView::followList(const shell::ItemIdList &folder)
{
    if (navigating_ || !loaded_)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && shell::Namespace::sameObject(model_->itemIdList(current), folder))
        return;
    navigateTo(folder, false);
}

void TShellTreeView::navigateTo(const shell::ItemIdList &target, bool showInList)
{
    NavigationScope scope(*this);
    QModelIndex node;
    {
        ShellTreeWaitCursor busy;
        node = expandTowards(target);
        selectNode(node);
    }
    if (node.isValid() && showInList && list_)
        list_->setFolder(model_->itemIdList(node));
}

QModelIndex TShellTreeView::expandTowards(const shell::ItemIdList &target)
{
    QModelIndex node = model_->desktopIndex();
    for (const shell::ItemStep &step : target.steps()) {
        model_->readChildren(node);
        if (!isExpanded(node))
            expand(node); // never collapses: nodes expanded before stay so
        node = model_->findChild(node, step);
        if (!node.isValid())
            return {};
    }
    return node;
}

QModelIndex TShellTreeView::loadedNodeFor(const shell::ItemIdList &folder) const
{
    QModelIndex node = model_->desktopIndex();
    for (const shell::ItemStep &step : folder.steps()) {
        if (!node.isValid() || !model_->childrenRead(node))
            return {};
        node = model_->findChild(node, step);
    }
    return node;
}

void TShellTreeView::selectNode(const QModelIndex &node)
{
    // Without the focus the selected node is not highlighted (see focusOutEvent).
    const QItemSelectionModel::SelectionFlags flags = hasFocus()
        ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
        : QItemSelectionModel::Clear;
    selectionModel()->setCurrentIndex(node, flags);
}

shell::ItemIdList TShellTreeView::selectedFolder() const
{
    return model_->itemIdList(currentIndex());
}

shell::ItemIdList TShellTreeView::itemIdList(const QModelIndex &node) const
{
    return model_->itemIdList(node);
}

void TShellTreeView::setTopItem(const QModelIndex &node)
{
    if (!node.isValid())
        return;
    // A hidden view keeps its old scroll range, so the scroll would land short; do it again
    // when the tree shows (the browsing area is shown only after a choice has navigated).
    pendingTop_ = isVisible() ? QPersistentModelIndex() : QPersistentModelIndex(node);
    scrollTo(node, QAbstractItemView::PositionAtTop);
}

void TShellTreeView::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    if (pendingTop_.isValid()) {
        const QModelIndex node = pendingTop_;
        pendingTop_ = QPersistentModelIndex();
        executeDelayedItemsLayout();
        updateGeometries();
        scrollTo(node, QAbstractItemView::PositionAtTop);
    }
}

void TShellTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    model_->setOpenNode(current);
    if (!navigating_ && loaded_ && current.isValid())
        userSelected(current);
}

void TShellTreeView::userSelected(const QModelIndex &node)
{
    const shell::ItemIdList folder = model_->itemIdList(node);
    runGuarded([&] {
        NavigationScope scope(*this);
        if (list_)
            list_->setFolder(folder);
    });
    watchFolder(folder);
}

void TShellTreeView::openFolder(const shell::ItemIdList &folder)
{
    runGuarded([&] { navigateTo(folder, true); });
    if (currentIndex().isValid())
        watchFolder(model_->itemIdList(currentIndex()));
}

void TShellTreeView::focusInEvent(QFocusEvent *event)
{
    // Focus alone never picks a node: with none selected, none gets selected.
    const bool hadCurrent = currentIndex().isValid();
    {
        NavigationScope scope(*this);
        QTreeView::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TShellTreeView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    // The selected node shows as selected only while the tree has the focus; it stays the
    // selected node (currentIndex) all the same. A popup menu or the name editor borrow the
    // focus without hiding it.
    if (event->reason() != Qt::PopupFocusReason && state() != QAbstractItemView::EditingState)
        selectionModel()->clearSelection();
}

void TShellTreeView::mousePressEvent(QMouseEvent *event)
{
    // A right-click acts on the node under the pointer for its menu; the selection stays.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    QModelIndex node;
    if (event->reason() == QContextMenuEvent::Mouse)
        node = indexAt(event->pos());
    if (!node.isValid())
        node = currentIndex();
    if (!node.isValid())
        return;
    event->accept();
    const QPoint globalPos = event->reason() == QContextMenuEvent::Mouse
        ? event->globalPos()
        : viewport()->mapToGlobal(visualRect(node).center());
    const QPersistentModelIndex target(node);
    ShellMenuHost host;
    host.startRename = [this, target] {
        if (target.isValid())
            edit(target);
    };
    host.refresh = [this, target] { rereadAround(target); };
    host.openFolder = [this](const shell::ItemIdList &folder) { openFolder(folder); };
    const shell::ItemIdList item = model_->itemIdList(node);
    runGuarded([&] { ShellContextMenu::popup(this, item, globalPos, host); });
}

void TShellTreeView::rereadAround(const QModelIndex &node)
{
    // After a command on a node: its folder may have gone (delete) or gained items (paste).
    const QModelIndex branch = node.isValid() && node.parent().isValid() ? node.parent() : model_->desktopIndex();
    NavigationScope scope(*this);
    model_->reread(branch, [this](const QModelIndex &index) { return isExpanded(index); });
}

void TShellTreeView::onExpanded(const QModelIndex &node)
{
    // Before the view lays itself out an expansion only marks the node; read it now all the
    // same. A folder that turned out to have no sub-folders loses its expand button.
    model_->readChildren(node);
    if (model_->rowCount(node) == 0) {
        collapse(node);
        scheduleDelayedItemsLayout();
    }
}

void TShellTreeView::watchFolder(const shell::ItemIdList &folder)
{
    watchedFolder_ = folder;
    if (!autoRefresh_)
        return;
    const quint64 generation = ++watchGeneration_;
    watch_.reset();
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder);
    if (!path)
        return; // a virtual folder: nothing to watch
    watch_ = std::make_unique<TShellChangeThread>(*path);
    connect(watch_.get(), &TShellChangeThread::changed, this,
            [this, generation] { onWatchedFolderChanged(generation); }, Qt::QueuedConnection);
    watch_->start();
}

void TShellTreeView::onWatchedFolderChanged(quint64 generation)
{
    if (generation != watchGeneration_ || !watch_)
        return; // a report of a watch that has ended since
    if (navigating_) {
        changePending_ = true;
        return;
    }
    rereadAfterChange();
    watch_->changeHandled();
    emit watchedChangeHandled();
}

void TShellTreeView::rereadAfterChange()
{
    const QPersistentModelIndex top = indexAt(QPoint(0, 0));
    std::vector<QPersistentModelIndex> selectedAndAncestors;
    for (QModelIndex n = currentIndex(); n.isValid(); n = n.parent())
        selectedAndAncestors.emplace_back(n);

    {
        NavigationScope scope(*this);
        const auto isExpandedNode = [this](const QModelIndex &index) { return isExpanded(index); };
        const QModelIndex selectedNode = currentIndex();
        if (selectedNode.isValid())
            model_->reread(selectedNode, isExpandedNode);
        // The watched folder's own node too, where it is not inside that branch.
        if (!watchedFolder_.startsWith(model_->itemIdList(currentIndex())) || !currentIndex().isValid()) {
            const QModelIndex watchedNode = loadedNodeFor(watchedFolder_);
            if (watchedNode.isValid())
                model_->reread(watchedNode, isExpandedNode);
        }
    }

    // The selected node's folder went away: the nearest remaining ancestor takes its place.
    if (!selectedAndAncestors.empty() && !selectedAndAncestors.front().isValid()) {
        for (const QPersistentModelIndex &ancestor : selectedAndAncestors) {
            if (ancestor.isValid()) {
                {
                    NavigationScope scope(*this);
                    selectNode(ancestor);
                }
                const shell::ItemIdList folder = model_->itemIdList(ancestor);
                runGuarded([&] {
                    NavigationScope scope(*this);
                    if (list_)
                        list_->setFolder(folder);
                });
                break;
            }
        }
    }
    if (top.isValid())
        setTopItem(top);
}

void TShellTreeView::onRenamed(const QModelIndex &, const shell::ItemIdList &oldId, const shell::ItemIdList &newId)
{
    if (list_ && list_->folder().startsWith(oldId)) {
        const shell::ItemIdList folder = rebased(list_->folder(), oldId, newId);
        runGuarded([&] {
            NavigationScope scope(*this);
            list_->setFolder(folder);
        });
    }
    if (watchedFolder_.startsWith(oldId))
        watchFolder(rebased(watchedFolder_, oldId, newId));
}

void TShellTreeView::showError(const QString &message)
{
    const std::string text = message.toStdString();
    runGuarded([&] { throw Exception(text); });
}

void TShellTreeView::runGuarded(const std::function<void()> &action)
{
    // Called from Qt's event handling: whatever happens must not escape into the event loop.
    try {
        dispatchEvent(this, action);
    } catch (const std::exception &error) {
        if (auto *app = TApplication::instance())
            app->handleException(error);
    }
}

} // namespace framework
