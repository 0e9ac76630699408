// The folder tree: the shell namespace from the desktop down, folders only, linked to a file
// list, with a change watch on one folder.
//
// Navigation rules (setPath): nothing happens while the tree is itself navigating, while it is
// still being loaded, or when its selected node already stands for the path's object; otherwise
// the tree expands the object's ancestors from the desktop down as far as it finds their nodes,
// selects the object's node and shows that folder in the linked list. Nodes expanded on the way,
// and all nodes expanded before, stay expanded. A path the namespace parses but whose node the
// tree does not find leaves no node selected and the list as it was; a path it cannot parse
// raises EInvalidPath. A navigation through the path setter does not move the watch; the user's
// selection does.
#pragma once

#include "framework/ShellTreeNodes.h"
#include "framework/TControl.h"
#include "framework/TMenuOrigin.h"
#include "shell/ItemIdList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace framework {

class ShellTreePeer;
class TShellChangeThread;
class TShellListView;

class TShellTreeView : public TWinControl
{
public:
    explicit TShellTreeView(TWinControl *parent);
    ~TShellTreeView() override;

    void setShellListView(TShellListView *list) { list_ = list; }
    TShellListView *ShellListView() const { return list_; }

    // Whether the tree watches a folder for changes (TShellChangeThread).
    void setAutoRefresh(bool on);
    bool AutoRefresh() const { return autoRefresh_; }
    int Indent() const { return indent_; }
    void setIndent(int pixels);

    // The layout is complete: create the desktop's node, expand and select it, start the watch on
    // the desktop's folder. Until then the tree is still being loaded.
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
    // again and without moving the watch.
    void followList(const shell::ItemIdList &folder);

    // The selected node's folder; the desktop when no node is selected.
    shell::ItemIdList selectedFolder() const;
    shell::ItemIdList itemIdList(const ShellTreeNode *node) const { return nodes_.itemIdList(node); }
    std::string displayName(const ShellTreeNode *node) const { return nodes_.displayName(node); }
    ShellTreeNodes &nodes() { return nodes_; }
    const ShellTreeNodes &nodes() const { return nodes_; }

    // The running change watch; null when none runs.
    TShellChangeThread *changeWatch() const { return watch_.get(); }
    const shell::ItemIdList &watchedFolder() const { return watchedFolder_; }
    // Runs after the tree has read its branch again for a change the watch reported.
    std::function<void()> onWatchedChangeHandled;

    // The node a context menu is for (null: no menu): with the pointer on a node, that node, and
    // the selection stays where it is; with the pointer on no node, or from the keyboard, the
    // selected node.
    ShellTreeNode *menuNode(TMenuOrigin origin, ShellTreeNode *nodeUnderPointer) const;

    // What the panes' context menus do for the tree.
    void startRename(ShellTreeNode *node);
    void rereadAround(ShellTreeNode *node); // after a command on the node: its folder may have changed
    void openFolder(const shell::ItemIdList &folder);

    // For the backend: a key while no name is being edited; false when the tree leaves it to the
    // native view. All act on the selected node: F2 starts renaming it, Ctrl+C and Ctrl+X copy and
    // cut it, Ctrl+V pastes into its folder, Delete moves it to the trash (Shift+Delete is left
    // alone), Shift+F10 and the Menu key call up its context menu; each as the context menu's
    // command of that name does (ShellTreePeer::runCommand). With no node selected they do nothing.
    bool nativeKey(TKey key, TShiftState shift);
    // For the backend: the selected node changed (by the user, or by the tree itself).
    void nativeSelectionChanged(ShellTreeNode *node);
    // For the backend: a node is being expanded; its children are read. False when it turns out
    // to have none (it then loses its expand button).
    bool nativeExpanding(ShellTreeNode *node);
    // For the backend: an in-place edit of the node's name ended with this text.
    void nativeRename(ShellTreeNode *node, const std::string &newName);
    // For the backend: these nodes are on screen (see ShellTreeNodes::nodesShown).
    void nativeNodesShown(const std::vector<ShellTreeNode *> &nodes) { nodes_.nodesShown(nodes); }

    ShellTreePeer *treePeer() const;

private:
    class NavigationScope;

    void navigateTo(const shell::ItemIdList &target, bool showInList);
    ShellTreeNode *expandTowards(const shell::ItemIdList &target);
    void readAheadTowards(const std::vector<shell::ItemStep> &steps);
    void selectNode(ShellTreeNode *node);
    void userSelected(ShellTreeNode *node);
    void showInList(const shell::ItemIdList &folder);
    void watchFolder(const shell::ItemIdList &folder);
    void onWatchedFolderChanged(std::uint64_t generation);
    void rereadAfterChange();
    bool watchedFolderGone() const;

    ShellTreeNodes nodes_; // before the peer, which listens to it
    TShellListView *list_ = nullptr;
    bool autoRefresh_ = false;
    int indent_ = 19;
    bool loaded_ = false;
    bool navigating_ = false;    // a navigation of our own runs: the path setter does nothing
    bool changePending_ = false; // the watch reported a change while we were navigating
    shell::ItemIdList watchedFolder_;
    std::unique_ptr<TShellChangeThread> watch_;
    std::uint64_t watchGeneration_ = 0; // tells reports of an ended watch from those of the current one
    std::shared_ptr<bool> alive_;
};

} // namespace framework
