#include "framework/TShellTreeView.h"

#include "framework/AwaitAnswer.h"
#include "framework/Exception.h"
#include "framework/Peers.h"
#include "framework/TApplication.h"
#include "framework/TShellListView.h"
#include "shell/Namespace.h"
#include "shell/VisibleControls.h"

#include <algorithm>
#include <utility>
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
        if (!outer_ && (tree_.changePending_ || tree_.movePending_)) {
            answerOnGuiThread(tree_.lifetime_.token(), [tree = &tree_] { tree->dealWithPending(); });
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
    , folderWatch_(std::make_shared<ShownFolderWatch>())
{
    folderWatch_->attach(this, autoRefresh_);
    setTabStop(true);
    setColor(clWindow);
    attachPeer(backend::createShellTreePeer(*this));
    nodes_.onReadIn = [this](ShellTreeNode *node) { readIn(node); };
}

TShellTreeView::~TShellTreeView()
{
    lifetime_.renew(); // what was posted for the tree finds nobody
    nodes_.onReadIn = nullptr;
    folderWatch_->detach(this); // no report reaches the tree from here on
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

void TShellTreeView::setShellListView(TShellListView *list)
{
    list_ = list;
    if (list_)
        list_->shareFolderWatch(folderWatch_);
}

void TShellTreeView::shareFolderWatch(const std::shared_ptr<ShownFolderWatch> &watch)
{
    if (!watch || watch == folderWatch_)
        return;
    folderWatch_->detach(this);
    folderWatch_ = watch;
    folderWatch_->attach(this, autoRefresh_);
}

void TShellTreeView::setAutoRefresh(bool on)
{
    if (autoRefresh_ == on)
        return;
    autoRefresh_ = on;
    folderWatch_->setWantsReports(this, on);
}

void TShellTreeView::shown(const shell::ItemIdList &folder)
{
    // Linked, the list tells the watch what the panes show, in its own identifier of the folder
    // (on Windows the tree's node may hold other bytes for it); until the list shows anything,
    // the tree does.
    if (!list_ || !folderWatch_->isShowing())
        folderWatch_->show(folder);
}

void TShellTreeView::loaded()
{
    if (loaded_)
        return;
    nodes_.createDesktop();
    ShellTreeNode *desktop = nodes_.desktop();
    {
        NavigationScope scope(*this);
        treePeer()->expand(desktop); // once its children are in (nativeExpanding)
        selectNode(desktop);
    }
    loaded_ = true;
    shown(shell::ItemIdList());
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
    // Parsing asks the disk where the path leads, and so may the comparison with the selected
    // node: both on a worker, while the window goes on. A newer path set meanwhile (nested in the
    // wait) takes this one's place.
    const ShellTreeNode *current = Selected();
    std::optional<shell::ItemIdList> currentId;
    if (current)
        currentId = nodes_.itemIdList(current);
    struct Parsed {
        std::optional<shell::ItemIdList> target;
        bool selectedIsTarget = false;
    };
    Parsed parsed;
    const std::uint64_t request = ++pathRequests_;
    const AwaitOutcome outcome = awaitAnswer(
        [path, currentId] {
            Parsed answer;
            answer.target = shell::Namespace::parsePath(path);
            answer.selectedIsTarget = answer.target && currentId && shell::Namespace::sameObject(*currentId, *answer.target);
            return answer;
        },
        parsed, [this, request] { return pathRequests_ == request; });
    if (outcome != AwaitOutcome::Answered || navigating_)
        return;
    if (!parsed.target)
        throw EInvalidPath::forPath(path);
    // The user may have selected another node while the disk was asked: the answer was for the
    // one selected then.
    if (const ShellTreeNode *now = Selected()) {
        const shell::ItemIdList nowId = nodes_.itemIdList(now);
        if (currentId && nowId == *currentId ? parsed.selectedIsTarget : nowId == *parsed.target)
            return;
    }
    navigateTo(*parsed.target, true);
}

void TShellTreeView::followList(const shell::ItemIdList &folder)
{
    if (navigating_ || !loaded_)
        return;
    if (const ShellTreeNode *current = Selected()) {
        const shell::ItemIdList currentId = nodes_.itemIdList(current);
        if (currentId == folder)
            return;
        // Two identifiers of one folder are told apart by their paths, which may ask the disk
        // (the desktop's folder): on a worker, as the path setter does. A newer request, of the
        // list or the path box, takes this one's place.
        bool same = false;
        const std::uint64_t request = ++pathRequests_;
        const AwaitOutcome outcome = awaitAnswer(
            [currentId, folder] { return shell::Namespace::sameObject(currentId, folder); }, same,
            [this, request] { return pathRequests_ == request; });
        if (outcome != AwaitOutcome::Answered || navigating_ || same)
            return;
    }
    navigateTo(folder, false);
}

void TShellTreeView::navigateTo(const shell::ItemIdList &target, bool toList)
{
    navigation_.emplace();
    navigation_->target = target;
    navigation_->toList = toList;
    readAheadTowards(target.steps());
    continueNavigation();
}

void TShellTreeView::continueNavigation()
{
    if (!navigation_)
        return;
    NavigationScope scope(*this);
    ShellTreeNode *node = nullptr;
    bool toList = false;
    {
        BusyCursor busy;
        if (!expandTowards(node))
            return; // the walk goes on when the branch it waits for comes in (readIn)
        toList = std::exchange(navigation_, std::nullopt)->toList;
        nodes_.dropReadAhead();
        selectNode(node);
    }
    if (node && toList && list_)
        list_->setFolder(nodes_.itemIdList(node));
    if (node)
        shown(nodes_.itemIdList(node));
}

bool TShellTreeView::expandTowards(ShellTreeNode *&found)
{
    const std::vector<shell::ItemStep> steps = navigation_->target.steps();
    // The nodes on the way open together once all are read, so that the view lays out its
    // rows once and not once per level; a walk that waits for a branch still opens what is read.
    struct ExpandOnLeaving {
        ShellTreePeer &peer;
        std::vector<ShellTreeNode *> nodes;
        ~ExpandOnLeaving() { peer.expandAll(nodes); }
    } expand{*treePeer(), {}};
    const auto isExpanded = [this](const ShellTreeNode *n) { return treePeer()->isExpanded(n); };
    ShellTreeNode *node = nodes_.desktop();
    for (std::size_t depth = 0; depth < steps.size(); ++depth) {
        if (!nodes_.readChildren(node)) {
            navigation_->awaiting = nodes_.itemIdList(node);
            return false;
        }
        if (!treePeer()->isExpanded(node))
            expand.nodes.push_back(node); // never collapses: nodes expanded before stay so
        ShellTreeNode *child = nodes_.findChild(node, steps[depth]);
        if (!child && navigation_->rereadAt != depth) {
            // Read before the folder came (elsewhere, or while nothing watched it): once more.
            navigation_->rereadAt = depth;
            if (!nodes_.reread(node, isExpanded)) {
                navigation_->awaiting = nodes_.itemIdList(node);
                return false;
            }
            child = nodes_.findChild(node, steps[depth]);
        }
        node = child;
        if (!node)
            break;
    }
    found = node;
    return true;
}

void TShellTreeView::readIn(ShellTreeNode *node)
{
    const shell::ItemIdList folder = nodes_.itemIdList(node);
    if (const auto wanted = std::find(expandWhenRead_.begin(), expandWhenRead_.end(), folder);
        wanted != expandWhenRead_.end()) {
        expandWhenRead_.erase(wanted);
        if (!node->children().empty())
            treePeer()->expand(node);
    }
    if (rereadAwaited_) {
        runGuarded([this] { settleAfterReread(); });
        if (!nodes_.rereadsPending())
            rereadAwaited_.reset();
    }
    if (!navigation_)
        return;
    // The walk waits for one branch; another's coming changes nothing for it, unless the branch
    // it waits for went meanwhile.
    if (navigation_->awaiting && !(*navigation_->awaiting == folder) && nodes_.loadedNodeFor(*navigation_->awaiting))
        return;
    navigation_->awaiting.reset();
    runGuarded([this] { continueNavigation(); });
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
    if (!navigating_ && loaded_ && node) {
        navigation_.reset(); // the user's choice wins over a walk still waiting for a branch
        userSelected(node);
    }
}

void TShellTreeView::userSelected(ShellTreeNode *node)
{
    const shell::ItemIdList folder = nodes_.itemIdList(node);
    showInList(folder);
    shown(folder);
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
}

bool TShellTreeView::nativeExpanding(ShellTreeNode *node)
{
    if (nodes_.readChildren(node))
        return !node->children().empty();
    // Still being read: the node stays closed, keeps its button, and opens once they come.
    const shell::ItemIdList folder = nodes_.itemIdList(node);
    if (std::find(expandWhenRead_.begin(), expandWhenRead_.end(), folder) == expandWhenRead_.end())
        expandWhenRead_.push_back(folder);
    return false;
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

PaneCommandHost TShellTreeView::commandHost(const shell::ItemIdList &id)
{
    PaneCommandHost host;
    host.startRename = [this, id] {
        if (ShellTreeNode *now = nodes_.loadedNodeFor(id))
            startRename(now);
    };
    host.refresh = [this, id] { rereadAround(nodes_.loadedNodeFor(id)); };
    host.openFolder = [this](const shell::ItemIdList &folder) { openFolder(folder); };
    return host;
}

void TShellTreeView::showMenu(ShellTreeNode *node, TPoint screenAt, bool extended)
{
    if (!node)
        return;
    const shell::ItemIdList id = nodes_.itemIdList(node);
    // Every node of the tree is a folder.
    showPaneMenu(*this, PaneCommandTarget{{id}, true}, commandHost(id), screenAt, extended);
}

void TShellTreeView::runItemCommand(TItemCommand command, ShellTreeNode *node)
{
    if (!node)
        return;
    const shell::ItemIdList id = nodes_.itemIdList(node);
    runPaneKey(*this, commandRoleOf(command), PaneCommandTarget{{id}, true}, commandHost(id), pendingKey_);
}

bool TShellTreeView::nativeKey(TKey key, TShiftState shift)
{
    const PaneKeyRule rule = paneKeyRule(TPaneKind::Tree, key, shift, false);
    if (rule.taken)
        dispatchEvent(this, [&] { act(rule.action); });
    return rule.taken;
}

void TShellTreeView::act(TPaneAction action)
{
    if (action == TPaneAction::Menu) {
        openMenu(TMenuOrigin::Keyboard, nullptr, {}, false);
        return;
    }
    ShellTreeNode *node = Selected();
    if (!node || action == TPaneAction::None)
        return; // with no node selected the keys ask for nothing
    if (paneActionWatched(PaneActionSeen{this, action, {nodes_.itemIdList(node)}, {}}))
        return;
    switch (action) {
    case TPaneAction::Rename:
        startRename(node);
        return;
    case TPaneAction::Copy:
    case TPaneAction::Cut:
    case TPaneAction::Paste:
    case TPaneAction::MoveToTrash:
        treePeer()->runCommand(itemCommandOf(action), node);
        return;
    default:
        return; // the tree's keys lead to no other action
    }
}

void TShellTreeView::nativeContextMenu(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer, TPoint screenAt,
                                       bool extended)
{
    dispatchEvent(this, [&] { openMenu(origin, nodeUnderPointer, screenAt, extended); });
}

void TShellTreeView::openMenu(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer, TPoint screenAt, bool extended)
{
    ShellTreeNode *node = menuNode(origin, nodeUnderPointer);
    if (!node)
        return;
    if (origin == TMenuOrigin::Keyboard)
        screenAt = keyboardMenuPoint(treePeer()->nodeOnScreen(node));
    if (paneActionWatched(PaneActionSeen{this, TPaneAction::Menu, {nodes_.itemIdList(node)}, screenAt}))
        return;
    // The node the menu is for shows it while the menu is up (the selection stays where it is).
    treePeer()->markMenuNode(node);
    struct Unmark {
        ShellTreePeer *peer;
        ~Unmark() { peer->markMenuNode(nullptr); }
    } unmark{treePeer()};
    showMenu(node, screenAt, extended);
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
        if (folderWatch_->folder().startsWith(oldId))
            shown(rebased(folderWatch_->folder(), oldId, newId));
    });
}

void TShellTreeView::rereadAround(ShellTreeNode *node)
{
    // After a command on a node: its folder may have gone (delete) or gained items (paste).
    ShellTreeNode *branch = node && node->parent() && node->parent() != nodes_.top() ? node->parent() : nodes_.desktop();
    NavigationScope scope(*this);
    nodes_.reread(branch, [this](const ShellTreeNode *n) { return treePeer()->isExpanded(n); });
}

void TShellTreeView::shownFolderChanged(const FolderChange &)
{
    if (!loaded_) {
        folderWatch_->dealtWith(this);
        return;
    }
    if (navigating_) {
        changePending_ = true; // dealt with once no navigation holds on to nodes
        return;
    }
    changePending_ = false;
    runGuarded([this] { rereadShownFolder(); });
    folderWatch_->dealtWith(this);
    if (onWatchedChangeHandled)
        onWatchedChangeHandled();
}

void TShellTreeView::shownFolderMoved(const shell::ItemIdList &from, const shell::ItemIdList &to, bool)
{
    if (!loaded_)
        return;
    if (navigating_) {
        movePending_.emplace(from, to);
        return;
    }
    runGuarded([&] { followMove(from, to); });
    if (onWatchedChangeHandled)
        onWatchedChangeHandled();
}

void TShellTreeView::dealWithPending()
{
    if (navigating_)
        return; // the scope that ends this navigation posts again
    if (movePending_) {
        const auto [from, to] = *std::exchange(movePending_, std::nullopt);
        shownFolderMoved(from, to, false);
    }
    if (changePending_)
        shownFolderChanged(FolderChange{});
}

void TShellTreeView::rereadShownFolder()
{
    // Nodes may go in the read; what the tree held on to is found again by identifier.
    const ShellTreeNode *top = TopItem();
    ShellTreeNode *selected = Selected();
    AfterReread after{top ? std::optional(nodes_.itemIdList(top)) : std::nullopt,
                      selected ? std::optional(nodes_.itemIdList(selected)) : std::nullopt};
    bool merged = true;
    {
        NavigationScope scope(*this);
        // A node never read is asked again whether it has sub-folders: its expand button comes.
        if (ShellTreeNode *shownNode = nodes_.loadedNodeFor(folderWatch_->folder()))
            merged = nodes_.reread(shownNode, [this](const ShellTreeNode *n) { return treePeer()->isExpanded(n); });
    }
    rereadAwaited_ = std::move(after);
    settleAfterReread();
    if (merged)
        rereadAwaited_.reset();
}

void TShellTreeView::settleAfterReread()
{
    const AfterReread &after = *rereadAwaited_;
    // A selected node inside the shown folder went with its folder: the nearest one above takes
    // its place (the list shows that folder already).
    if (after.selected && !nodes_.loadedNodeFor(*after.selected)) {
        for (shell::ItemIdList ancestor = after.selected->parent();; ancestor = ancestor.parent()) {
            if (ShellTreeNode *node = nodes_.loadedNodeFor(ancestor)) {
                NavigationScope scope(*this);
                selectNode(node);
                break;
            }
            if (ancestor.isDesktop())
                break;
        }
    }
    if (after.top) {
        if (ShellTreeNode *node = nodes_.loadedNodeFor(*after.top))
            setTopItem(node);
    }
}

void TShellTreeView::followMove(const shell::ItemIdList &from, const shell::ItemIdList &to)
{
    const ShellTreeNode *top = TopItem();
    const std::optional<shell::ItemIdList> topId = top ? std::optional(nodes_.itemIdList(top)) : std::nullopt;
    // The branch that changed: the deepest node that both the old and the new place lie in.
    shell::ItemIdList common = to;
    while (!from.startsWith(common))
        common = common.parent();
    ShellTreeNode *branch = nullptr;
    for (shell::ItemIdList at = common; !branch; at = at.parent()) {
        branch = nodes_.loadedNodeFor(at);
        if (at.isDesktop())
            break;
    }
    {
        NavigationScope scope(*this);
        if (branch)
            nodes_.reread(branch, [this](const ShellTreeNode *n) { return treePeer()->isExpanded(n); });
    }
    navigateTo(to, false); // the list follows the watch itself
    if (topId) {
        if (ShellTreeNode *node = nodes_.loadedNodeFor(*topId))
            setTopItem(node);
    }
}

} // namespace framework
