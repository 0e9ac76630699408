// The folder tree on Win32: a SysTreeView32 that mirrors TShellTreeView's nodes. Each item
// carries its node (lParam) and asks for its text, icons and expand button when it is painted
// (callbacks), so only the rows on screen cost the shell anything; the node store tells the
// peer every insertion, removal, reordering and change (ShellTreeListener), and the peer keeps
// the items in step: insertions in place, removals with their subtrees, reorderings by sorting
// the siblings by their rows (subtrees and expansion stay).
//
// The user's expansions, selections and new names go to the tree (nativeExpanding,
// nativeSelectionChanged, nativeRename); so do the selections the tree makes itself, which the
// framework tells apart. The rows on screen after each paint go to nativeNodesShown.
//
// Before the window exists (the layout reads the desktop before the form first shows) the peer
// keeps the expanded nodes, the selection and the top item itself and hands them to the window
// when it comes. Focus alone never selects a node (the control would pick the first one).
#pragma once

#include "framework/Lifetime.h"
#include "framework/TShellTreeView.h"
#include "framework/TaskRunner.h"
#include "framework/win32/ClipboardPaste.h"
#include "framework/win32/ControlPeer.h"
#include "framework/win32/MenuKey.h"
#include "framework/win32/ShellIcons.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace framework::win32 {

class ShellTreePeer : public Peer<framework::ShellTreePeer>, public ShellTreeListener
{
public:
    explicit ShellTreePeer(TShellTreeView &tree);
    ~ShellTreePeer() override;

    void setIndent(int pixels) override;
    void expand(ShellTreeNode *node) override;
    void collapse(ShellTreeNode *node) override;
    bool isExpanded(const ShellTreeNode *node) const override;
    void select(ShellTreeNode *node) override;
    ShellTreeNode *selected() const override;
    void setTopItem(ShellTreeNode *node) override;
    ShellTreeNode *topItem() const override;
    void editName(ShellTreeNode *node) override;
    void runCommand(TItemCommand command, ShellTreeNode *node) override;
    TRect nodeOnScreen(ShellTreeNode *node) override;
    void markMenuNode(ShellTreeNode *node) override;

    void nodesAboutToBeInserted(ShellTreeNode *, int, int) override {}
    void nodesInserted(ShellTreeNode *parent, int first, int last) override;
    void nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last) override;
    void nodesRemoved(ShellTreeNode *, int, int) override {}
    void childrenAboutToBeReordered(ShellTreeNode *) override {}
    void childrenReordered(ShellTreeNode *parent) override;
    void nodeChanged(ShellTreeNode *node) override;
    void expandButtonsChanged(const std::vector<ShellTreeNode *> &nodes) override;

    // The control's item of a node; null while it has none.
    HTREEITEM itemOf(const ShellTreeNode *node) const;

    // What finds a node's icon in the shell (shellIconOf by default); it runs on a worker thread,
    // since the shell reads the item for it. Tests put in one they can hold.
    using IconLookup = std::function<ShellIcon(const shell::ItemIdList &item, bool open)>;
    void setIconLookup(IconLookup lookup) { iconLookup_ = std::move(lookup); }
    // No icon asked of the shell is still to come (tests wait for this).
    bool iconsSettled() const { return iconsAsked_ == 0; }
    ShellTreeNode *nodeOf(HTREEITEM item) const;

protected:
    WindowClass windowClass() const override;
    void windowCreated() override;
    bool handleMessage(const Message &m, LRESULT &result) override;
    bool reflectedNotify(NMHDR &header, LRESULT &result) override;
    void dpiChanged() override;

private:
    static constexpr int kNotAsked = -2;
    static constexpr int kAsked = -3; // the shell is asked; a folder's icon shows meanwhile
    struct Icons {
        int closed = kNotAsked;
        int open = kNotAsked;
    };

    HTREEITEM insertNode(ShellTreeNode *node, HTREEITEM parent, HTREEITEM after);
    HTREEITEM parentItemOf(const ShellTreeNode *parent) const;
    HTREEITEM selectedItem() const;
    void applyTop(ShellTreeNode *node);
    void answerDisplayInfo(NMTVDISPINFOW &info);
    // The node's icon, closed or open, as shown now: asked of the shell the first time, off the
    // GUI thread, a plain folder's icon standing in until it is in.
    int shownIcon(ShellTreeNode *node, bool open);
    void iconArrived(ShellTreeNode *node, const shell::ItemIdList &item, bool open, ShellIcon icon);
    void refreshButton(const ShellTreeNode *node);
    void reportShownNodes();
    // at: a point on the screen, or (-1, -1) from the keyboard.
    void showContextMenu(LPARAM at);
    void endEdit(const NMTVDISPINFOW &info);
    bool underRemoved(const ShellTreeNode *node, const ShellTreeNode *parent, int first, int last) const;

    TShellTreeView &tree_;
    MenuKey menuKey_;
    // The last right-button press, in client coordinates, and whether its menu has shown (the
    // control tells of the click with NM_RCLICK; Wine then also sends WM_CONTEXTMENU, to the
    // tree's parent, and Windows to the tree when NM_RCLICK is left to it).
    POINT rightPressAt_{};
    bool rightPressMenuShown_ = false;
    std::unordered_map<const ShellTreeNode *, HTREEITEM> items_;
    std::unordered_map<const ShellTreeNode *, Icons> icons_;
    TypeIcons typeIcons_;
    IconLookup iconLookup_;
    int iconsAsked_ = 0;
    Lifetime iconLifetime_;
    TaskRunner iconReaders_{2}; // one lookup stuck on a hung share leaves the other thread
    int quiet_ = 0;     // selection changes the peer makes itself: not reported
    bool swallowChar_ = false; // the character of a key the tree took
    int expanding_ = 0; // an expansion of the framework's: its children are read already
    // Kept by the peer while there is no window, and the top item while the tree cannot show it.
    std::unordered_set<const ShellTreeNode *> earlyExpanded_;
    ShellTreeNode *earlySelected_ = nullptr;
    ShellTreeNode *pendingTop_ = nullptr;
    std::vector<ShellTreeNode *> shown_;
    ClipboardPaste paste_; // last: a paste under way ends before anything it reports to goes
};

} // namespace framework::win32
