#include "framework/TShellTreeView.h"

#include "framework/Exception.h"
#include "framework/Peers.h"
#include "framework/TApplication.h"
#include "framework/TShellChangeThread.h"
#include "framework/TShellListView.h"
#include "shell/ItemStatus.h"
#include "shell/Namespace.h"
#include "shell/VisibleControls.h"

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
            if (TApplication *application = Application()) {
                application->post([tree = &tree_, generation = tree_.watchGeneration_, alive = tree_.alive_] {
                    if (*alive)
                        tree->onWatchedFolderChanged(generation);
                });
            }
        }
    }
    NavigationScope(const NavigationScope &) = delete;
    NavigationScope &operator=(const NavigationScope &) = delete;

private:
    TShellTreeView &tree_;
    const bool outer_;
};

TShellTreeView::TShellTreeView(TWinControl *parent)
    : TWinControl(parent)
    , alive_(std::make_shared<bool>(true))
{
    setTabStop(true);
    setColor(clWindow);
    attachPeer(backend::createShellTreePeer(*this));
}

TShellTreeView::~TShellTreeView()
{
    *alive_ = false;
    // The watch's thread must be joined before the nodes it reports to go.
    ++watchGeneration_;
    watch_.reset();
    destroyPeer();
    nodes_.setListener(nullptr);
}

ShellTreePeer *TShellTreeView::treePeer() const
{
    return static_cast<ShellTreePeer *>(peer());
}

void TShellTreeView::setIndent(int pixels)
{
    indent_ = pixels;
    treePeer()->setIndent(pixels);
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
    nodes_.createDesktop();
    ShellTreeNode *desktop = nodes_.desktop();
    {
        NavigationScope scope(*this);
        nodes_.readChildren(desktop);
        treePeer()->expand(desktop);
        selectNode(desktop);
    }
    loaded_ = true;
    watchFolder(shell::ItemIdList());
}

ShellTreeNode *TShellTreeView::Selected() const
{
    return treePeer()->selected();
}

ShellTreeNode *TShellTreeView::TopItem() const
{
    return treePeer()->topItem();
}

void TShellTreeView::setTopItem(ShellTreeNode *node)
{
    if (node)
        treePeer()->setTopItem(node);
}

void TShellTreeView::setPath(const std::string &path)
{
    if (navigating_ || !loaded_)
        return;
    const std::optional<shell::ItemIdList> target = shell::Namespace::parsePath(path);
    if (!target)
        throw EInvalidPath::forPath(path);
    const ShellTreeNode *current = Selected();
    if (current && shell::Namespace::sameObject(nodes_.itemIdList(current), *target))
        return;
    navigateTo(*target, true);
}

void TShellTreeView::followList(const shell::ItemIdList &folder)
{
    if (navigating_ || !loaded_)
        return;
    const ShellTreeNode *current = Selected();
    if (current && shell::Namespace::sameObject(nodes_.itemIdList(current), folder))
        return;
    navigateTo(folder, false);
}

void TShellTreeView::navigateTo(const shell::ItemIdList &target, bool toList)
{
    NavigationScope scope(*this);
    ShellTreeNode *node = nullptr;
    {
        BusyCursor busy;
        node = expandTowards(target);
        selectNode(node);
    }
    if (node && toList && list_)
        list_->setFolder(nodes_.itemIdList(node));
}

ShellTreeNode *TShellTreeView::expandTowards(const shell::ItemIdList &target)
{
    const std::vector<shell::ItemStep> steps = target.steps();
    readAheadTowards(steps);
    // What was read ahead for the steps not taken goes with the navigation, however it ends.
    struct DropReadAhead {
        ShellTreeNodes &nodes;
        ~DropReadAhead() { nodes.dropReadAhead(); }
    } dropReadAhead{nodes_};
    // The nodes on the way open together once all are read, so that the view lays out its
    // rows once and not once per level; a read that throws still leaves open what was read.
    struct ExpandOnLeaving {
        ShellTreePeer &peer;
        std::vector<ShellTreeNode *> nodes;
        ~ExpandOnLeaving() { peer.expandAll(nodes); }
    } expand{*treePeer(), {}};
    ShellTreeNode *node = nodes_.desktop();
    for (const shell::ItemStep &step : steps) {
        nodes_.readChildren(node);
        if (!treePeer()->isExpanded(node))
            expand.nodes.push_back(node); // never collapses: nodes expanded before stay so
        node = nodes_.findChild(node, step);
        if (!node)
            break;
    }
    return node;
}

void TShellTreeView::readAheadTowards(const std::vector<shell::ItemStep> &steps)
{
    // The folders on the way whose children are still to be read: their names are known from
    // the path, so they can all be read at once instead of one after another.
    const ShellTreeNode *node = nodes_.desktop();
    shell::ItemIdList folder;
    std::size_t depth = 0;
    for (; depth < steps.size() && node && node->childrenRead(); ++depth) {
        node = nodes_.findChild(node, steps[depth]);
        folder = folder.child(steps[depth].kind, steps[depth].name);
    }
    if (!node || depth == steps.size())
        return; // the target's own children are not read on the way
    std::vector<shell::ItemIdList> unread{folder};
    for (; depth + 1 < steps.size(); ++depth) {
        folder = folder.child(steps[depth].kind, steps[depth].name);
        unread.push_back(folder);
    }
    if (unread.size() > 1)
        nodes_.readAhead(unread);
}

void TShellTreeView::selectNode(ShellTreeNode *node)
{
    treePeer()->select(node);
    nodes_.setOpenNode(node);
}

shell::ItemIdList TShellTreeView::selectedFolder() const
{
    return nodes_.itemIdList(Selected());
}

void TShellTreeView::nativeSelectionChanged(ShellTreeNode *node)
{
    nodes_.setOpenNode(node);
    if (!navigating_ && loaded_ && node)
        userSelected(node);
}

void TShellTreeView::userSelected(ShellTreeNode *node)
{
    const shell::ItemIdList folder = nodes_.itemIdList(node);
    showInList(folder);
    watchFolder(folder);
}

void TShellTreeView::showInList(const shell::ItemIdList &folder)
{
    if (!list_)
        return;
    dispatchEvent(this, [&] {
        NavigationScope scope(*this);
        list_->setFolder(folder);
    });
}

void TShellTreeView::openFolder(const shell::ItemIdList &folder)
{
    dispatchEvent(this, [&] { navigateTo(folder, true); });
    if (ShellTreeNode *selected = Selected())
        watchFolder(nodes_.itemIdList(selected));
}

bool TShellTreeView::nativeExpanding(ShellTreeNode *node)
{
    nodes_.readChildren(node);
    return !node->children().empty();
}

ShellTreeNode *TShellTreeView::menuNode(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer) const
{
    if (origin == TMenuOrigin::Pointer && nodeUnderPointer)
        return nodeUnderPointer;
    return Selected();
}

void TShellTreeView::startRename(ShellTreeNode *node)
{
    if (node && nodes_.canRename(node))
        treePeer()->editName(node);
}

void TShellTreeView::nativeRename(ShellTreeNode *node, const std::string &newName)
{
    if (!node || newName.empty() || newName == nodes_.displayName(node))
        return; // an unchanged text keeps the item's own bytes, which the shown text may not carry
    dispatchEvent(this, [&] {
        const shell::ItemIdList oldId = nodes_.itemIdList(node);
        shell::ItemIdList newId;
        {
            NavigationScope scope(*this);
            newId = nodes_.rename(node, shell::fromShownName(newName)); // escapes stand for their characters
        }
        if (list_ && list_->folder().startsWith(oldId)) {
            const shell::ItemIdList folder = rebased(list_->folder(), oldId, newId);
            NavigationScope scope(*this);
            list_->setFolder(folder);
        }
        if (watchedFolder_.startsWith(oldId))
            watchFolder(rebased(watchedFolder_, oldId, newId));
    });
}

void TShellTreeView::rereadAround(ShellTreeNode *node)
{
    // After a command on a node: its folder may have gone (delete) or gained items (paste).
    ShellTreeNode *branch = node && node->parent() && node->parent() != nodes_.top() ? node->parent() : nodes_.desktop();
    NavigationScope scope(*this);
    nodes_.reread(branch, [this](const ShellTreeNode *n) { return treePeer()->isExpanded(n); });
}

void TShellTreeView::watchFolder(const shell::ItemIdList &folder)
{
    watchedFolder_ = folder;
    if (!autoRefresh_)
        return;
    const std::uint64_t generation = ++watchGeneration_;
    watch_.reset();
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder);
    if (!path)
        return; // a virtual folder: nothing to watch
    watch_ = std::make_unique<TShellChangeThread>(*path, [this, generation] { onWatchedFolderChanged(generation); });
}

void TShellTreeView::onWatchedFolderChanged(std::uint64_t generation)
{
    if (generation != watchGeneration_ || !watch_)
        return; // a report of a watch that has ended since
    if (navigating_) {
        changePending_ = true;
        return;
    }
    const TShellChangeThread *reporting = watch_.get();
    runGuarded([this] { rereadAfterChange(); });
    // The read may have moved the watch elsewhere; a new watch has nothing to acknowledge.
    if (watch_ && watch_.get() == reporting)
        watch_->changeHandled();
    if (onWatchedChangeHandled)
        onWatchedChangeHandled();
}

bool TShellTreeView::watchedFolderGone() const
{
    // A watch ends when its folder itself goes (deleted, or moved elsewhere), but only once
    // nothing holds the folder open any more, and the list does while it shows it: the path
    // tells at once.
    if (watch_ && !watch_->isWatching())
        return true;
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(watchedFolder_);
    if (!path)
        return false;
    const shell::ItemStatus status = shell::FolderStatus::path(*path);
    return !status.ok || status.kind != shell::FileKind::Folder;
}

void TShellTreeView::rereadAfterChange()
{
    // Nodes may go in the read; what the tree held on to is found again by identifier.
    const ShellTreeNode *top = TopItem();
    const std::optional<shell::ItemIdList> topId = top ? std::optional(nodes_.itemIdList(top)) : std::nullopt;
    ShellTreeNode *selected = Selected();
    const std::optional<shell::ItemIdList> selectedId = selected ? std::optional(nodes_.itemIdList(selected)) : std::nullopt;
    const bool watchedGone = watchedFolderGone();

    {
        NavigationScope scope(*this);
        const auto isExpanded = [this](const ShellTreeNode *n) { return treePeer()->isExpanded(n); };
        if (selected)
            nodes_.reread(selected, isExpanded);
        // The watched folder's own node too, where it is not inside that branch.
        if (!selectedId || !watchedFolder_.startsWith(*selectedId)) {
            if (ShellTreeNode *watched = nodes_.loadedNodeFor(watchedFolder_))
                nodes_.reread(watched, isExpanded);
        }
        // Only the listing of the folder that held the gone folder lets its node go.
        if (watchedGone && !watchedFolder_.isDesktop()) {
            if (ShellTreeNode *holder = nodes_.loadedNodeFor(watchedFolder_.parent()))
                nodes_.reread(holder, isExpanded);
        }
    }

    // The selected node's folder went away: the nearest remaining ancestor takes its place.
    if (selectedId && !nodes_.loadedNodeFor(*selectedId)) {
        for (shell::ItemIdList ancestor = selectedId->parent();; ancestor = ancestor.parent()) {
            if (ShellTreeNode *node = nodes_.loadedNodeFor(ancestor)) {
                {
                    NavigationScope scope(*this);
                    selectNode(node);
                }
                showInList(ancestor);
                if (watchedGone || !(ancestor == watchedFolder_))
                    watchFolder(ancestor);
                break;
            }
            if (ancestor.isDesktop())
                break;
        }
    }
    if (topId) {
        if (ShellTreeNode *node = nodes_.loadedNodeFor(*topId))
            setTopItem(node);
    }
}

} // namespace framework
