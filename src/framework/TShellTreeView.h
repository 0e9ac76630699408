// The folder tree: the shell namespace from the desktop down, folders only, linked to a file
// list, with the change watch it shares with the list (ShownFolderWatch).
//
// Navigation rules (setPath): nothing happens while the tree is itself navigating, while it is
// still being loaded, or when its selected node already stands for the path's object; otherwise
// the tree expands the object's ancestors from the desktop down as far as it finds their nodes,
// selects the object's node and shows that folder in the linked list. Nodes expanded on the way,
// and all nodes expanded before, stay expanded. A path the namespace parses but whose node the
// tree does not find leaves no node selected and the list as it was; a path it cannot parse
// raises EInvalidPath. A node that the tree's nodes lack (a folder that came since its parent was
// read) is looked for once more after reading that parent again. The parse (and the question
// whether the selected node is the path's object) runs on a worker while the window goes on
// (AwaitAnswer.h); a path set while an earlier one waits takes its place, and the earlier one
// then changes nothing.
//
// The tree's folders are read on workers (ShellTreeNodes): a navigation whose branches are not
// in within the read wait goes on as each comes, in the same order of effects (the nodes on the
// way open, the node is selected, then the list shows its folder); a newer navigation, or a node
// the user selects, takes its place. A node being expanded whose children are still being read
// stays closed with its button, and opens once they come.
//
// With AutoRefresh the tree reads the shown folder's node again when the watch reports a change
// there, so new sub-folders come (and an expand button with them) and gone ones go; when the shown
// folder moves, the tree reads the branch that changed and selects the folder's new place (or the
// nearest folder above that stands).
#pragma once

#include "framework/Lifetime.h"
#include "framework/PaneCommands.h"
#include "framework/PaneInput.h"
#include "framework/ShellTreeNodes.h"
#include "framework/ShownFolderWatch.h"
#include "framework/TControl.h"
#include "framework/TMenuOrigin.h"
#include "shell/ItemIdList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class ShellTreePeer;
class TShellChangeThread;
class TShellListView;

class TShellTreeView : public TWinControl, private ShownFolderWatch::Client
{
public:
    explicit TShellTreeView(TWinControl *parent);
    ~TShellTreeView() override;

    // Links the list; the two then share one folder watch.
    void setShellListView(TShellListView *list);
    TShellListView *ShellListView() const { return list_; }

    // Whether the tree follows changes of the shown folder (see above).
    void setAutoRefresh(bool on);
    bool AutoRefresh() const { return autoRefresh_; }
    int Indent() const { return indent_; }
    void setIndent(int pixels);

    // The layout is complete: create the desktop's node, expand and select it (and, without a
    // list, watch the desktop's folder). Until then the tree is still being loaded.
    void loaded();
    bool isLoaded() const { return loaded_; }

    // The path setter (see above). path is the system's 8-bit text, as the path box holds it.
    void setPath(const std::string &path);

    // The selected node; null when none is selected.
    ShellTreeNode *Selected() const;
    // Scrolls so that the node is the first visible line (or as near as scrolling reaches); null
    // changes nothing.
    void setTopItem(ShellTreeNode *node);
    ShellTreeNode *TopItem() const;

    // The list opened a folder: select its node, expanding the way, without setting the list
    // again. Whether the selected node stands for it already is asked on a worker, as the path
    // setter asks; a later path or folder takes this one's place.
    void followList(const shell::ItemIdList &folder);

    // The selected node's folder; the desktop when no node is selected.
    shell::ItemIdList selectedFolder() const;
    shell::ItemIdList itemIdList(const ShellTreeNode *node) const { return nodes_.itemIdList(node); }
    std::string displayName(const ShellTreeNode *node) const { return nodes_.displayName(node); }
    ShellTreeNodes &nodes() { return nodes_; }
    const ShellTreeNodes &nodes() const { return nodes_; }

    // The running change watch; null when none runs for the tree.
    TShellChangeThread *changeWatch() const { return autoRefresh_ ? folderWatch_->changeThread() : nullptr; }
    // The watch the tree shares with its list.
    const std::shared_ptr<ShownFolderWatch> &folderWatch() const { return folderWatch_; }
    // For the list being linked: use its watch from now on.
    void shareFolderWatch(const std::shared_ptr<ShownFolderWatch> &watch);
    // Runs after the tree has dealt with a change (or a move) the watch reported.
    std::function<void()> onWatchedChangeHandled;

    // The node a context menu is for (null: no menu): with the pointer on a node, that node, and
    // the selection stays where it is; with the pointer on no node, or from the keyboard, the
    // selected node.
    ShellTreeNode *menuNode(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer) const;

    // What the panes' context menus do for the tree.
    void startRename(ShellTreeNode *node);
    void rereadAround(ShellTreeNode *node); // after a command on the node: its folder may have changed
    void openFolder(const shell::ItemIdList &folder);
    // The node's context menu at screenAt (screen coordinates), and a key's command of it, through
    // the panes' one rule for commands (PaneCommands.h); the tree is read again around the node
    // after a command that may have changed it. extended: the system's extended commands too.
    void showMenu(ShellTreeNode *node, TPoint screenAt, bool extended = false);
    void runItemCommand(TItemCommand command, ShellTreeNode *node);

    // For the backend: a key while no name is being edited; false when the tree leaves it to the
    // native view. All act on the selected node: F2 starts renaming it, Ctrl+C and Ctrl+X copy and
    // cut it, Ctrl+V pastes into its folder, Delete moves it to the trash (Shift+Delete is left
    // alone), Shift+F10 and the Menu key call up its context menu; each as the context menu's
    // command of that name does (ShellTreePeer::runCommand). With no node selected they do nothing.
    // The rule is the panes' input rule (PaneInput.h).
    bool nativeKey(TKey key, TShiftState shift);
    // For the backend: the user asks for the context menu, with the pointer at screenAt (screen
    // coordinates) over nodeUnderPointer (null: no node), or from the keyboard (the menu shows
    // beside the selected node, which is scrolled into view). The target is menuNode's.
    void nativeContextMenu(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer, TPoint screenAt,
                           bool extended = false);
    // For the backend: the selected node changed (by the user, or by the tree itself).
    void nativeSelectionChanged(ShellTreeNode *node);
    // For the backend: a node is being expanded; its children are read. False when it shows
    // nothing now: it turns out to have none (it then loses its expand button), or its children
    // are still being read (it keeps its button, and the tree expands it once they come).
    bool nativeExpanding(ShellTreeNode *node);
    // For the backend: an in-place edit of the node's name ended with this text.
    void nativeRename(ShellTreeNode *node, const std::string &newName);
    // For the backend: these nodes are on screen (see ShellTreeNodes::nodesShown).
    void nativeNodesShown(const std::vector<ShellTreeNode *> &nodes) { nodes_.nodesShown(nodes); }

    ShellTreePeer *treePeer() const;

private:
    // The menu runs an event loop of its own, and a paste ends later: the node may have gone
    // meanwhile, so what the pane does for it finds the node again by its identifier.
    PaneCommandHost commandHost(const shell::ItemIdList &id);
    void act(TPaneAction action);
    void openMenu(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer, TPoint screenAt, bool extended);

public:

private:
    class NavigationScope;

    // A navigation under way; it may wait for branches being read.
    struct Navigation {
        shell::ItemIdList target;
        bool toList = false;
        std::size_t rereadAt = static_cast<std::size_t>(-1); // the step whose folder was read again
        std::optional<shell::ItemIdList> awaiting;           // the branch the walk waits for
    };
    // What a re-read of the shown folder keeps, by identifier, until all of it is in.
    struct AfterReread {
        std::optional<shell::ItemIdList> top;
        std::optional<shell::ItemIdList> selected;
    };

    void navigateTo(const shell::ItemIdList &target, bool showInList);
    void continueNavigation();
    bool expandTowards(ShellTreeNode *&found);
    void readIn(ShellTreeNode *node);
    void settleAfterReread();
    void readAheadTowards(const std::vector<shell::ItemStep> &steps);
    void selectNode(ShellTreeNode *node);
    void userSelected(ShellTreeNode *node);
    void showInList(const shell::ItemIdList &folder);
    void shown(const shell::ItemIdList &folder);
    void shownFolderChanged(const FolderChange &change) override;
    void shownFolderMoved(const shell::ItemIdList &from, const shell::ItemIdList &to, bool renamed) override;
    void dealWithPending();
    void rereadShownFolder();
    void followMove(const shell::ItemIdList &from, const shell::ItemIdList &to);

    ShellTreeNodes nodes_; // before the peer, which listens to it
    TShellListView *list_ = nullptr;
    bool autoRefresh_ = false;
    int indent_ = 19;
    bool loaded_ = false;
    bool navigating_ = false;    // a navigation of our own runs: the path setter does nothing
    std::uint64_t pathRequests_ = 0; // runs of the path setter and followList: one waiting gives way to a newer one
    // What the watch reported while we were navigating, dealt with afterwards.
    bool changePending_ = false;
    std::optional<std::pair<shell::ItemIdList, shell::ItemIdList>> movePending_;
    std::shared_ptr<ShownFolderWatch> folderWatch_;
    std::unique_ptr<PaneMenu> pendingKey_; // a key's command waiting for the disk's answer
    std::optional<Navigation> navigation_;
    std::vector<shell::ItemIdList> expandWhenRead_; // nodes the user opened before they were read
    std::optional<AfterReread> rereadAwaited_;
    Lifetime lifetime_;
};

} // namespace framework
