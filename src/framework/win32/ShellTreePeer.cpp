#include "framework/win32/ShellTreePeer.h"

#include "framework/win32/QuietScope.h"
#include "framework/win32/ShellIcons.h"
#include "framework/win32/Keys.h"
#include "framework/win32/CommandMenu.h"
#include "system/ComApartment.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>

namespace framework::win32 {
namespace {

int CALLBACK byRow(LPARAM first, LPARAM second, LPARAM)
{
    return reinterpret_cast<const ShellTreeNode *>(first)->row() - reinterpret_cast<const ShellTreeNode *>(second)->row();
}

// The rectangle of an item (its text only, or its whole line); false when it is not shown.
bool itemRect(HWND tree, HTREEITEM item, bool textOnly, RECT &rect)
{
    // The message takes the item in the rectangle's first bytes.
    std::memcpy(&rect, &item, sizeof item);
    return SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect)) != 0;
}

HTREEITEM nextItem(HWND tree, HTREEITEM item, UINT how)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

int depthOf(const ShellTreeNode *node)
{
    int depth = 0;
    for (; node; node = node->parent())
        ++depth;
    return depth;
}

} // namespace

ShellTreePeer::ShellTreePeer(TShellTreeView &tree)
    : Peer(tree)
    , tree_(tree)
{
    tree_.nodes().setListener(this);
}

ShellTreePeer::~ShellTreePeer()
{
    tree_.nodes().setListener(nullptr);
}

WindowClass ShellTreePeer::windowClass() const
{
    // No lines or button at the root level: the desktop is the one root. No TVS_SHOWSELALWAYS:
    // the selected node shows as selected only while the tree has the focus.
    return {WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS, WS_EX_CLIENTEDGE, L""};
}

void ShellTreePeer::windowCreated()
{
    SendMessageW(hwnd(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(systemSmallImages()));
    SendMessageW(hwnd(), TVM_SETINDENT, static_cast<WPARAM>(scale(tree_.Indent())), 0);
    const QuietScope quiet(quiet_);
    ShellTreeNode *top = tree_.nodes().top();
    if (!top->children().empty())
        nodesInserted(top, 0, static_cast<int>(top->children().size()) - 1);
    // Parents first, so each expansion finds its items in place.
    std::vector<const ShellTreeNode *> expanded(earlyExpanded_.begin(), earlyExpanded_.end());
    std::sort(expanded.begin(), expanded.end(),
              [](const ShellTreeNode *a, const ShellTreeNode *b) { return depthOf(a) < depthOf(b); });
    earlyExpanded_.clear();
    for (const ShellTreeNode *node : expanded) {
        if (const HTREEITEM item = itemOf(node)) {
            ++expanding_;
            SendMessageW(hwnd(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            --expanding_;
        }
    }
    if (ShellTreeNode *node = std::exchange(earlySelected_, nullptr))
        SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemOf(node)));
    if (pendingTop_)
        applyTop(pendingTop_);
}

void ShellTreePeer::dpiChanged()
{
    SendMessageW(hwnd(), TVM_SETINDENT, static_cast<WPARAM>(scale(tree_.Indent())), 0);
}

HTREEITEM ShellTreePeer::itemOf(const ShellTreeNode *node) const
{
    const auto found = items_.find(node);
    return found == items_.end() ? nullptr : found->second;
}

ShellTreeNode *ShellTreePeer::nodeOf(HTREEITEM item) const
{
    if (!item || !hwnd())
        return nullptr;
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_PARAM;
    data.hItem = item;
    if (!SendMessageW(hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)))
        return nullptr;
    return reinterpret_cast<ShellTreeNode *>(data.lParam);
}

HTREEITEM ShellTreePeer::parentItemOf(const ShellTreeNode *parent) const
{
    return parent == tree_.nodes().top() ? TVI_ROOT : itemOf(parent);
}

HTREEITEM ShellTreePeer::selectedItem() const
{
    return nextItem(hwnd(), nullptr, TVGN_CARET);
}

void ShellTreePeer::setIndent(int pixels)
{
    if (hwnd())
        SendMessageW(hwnd(), TVM_SETINDENT, static_cast<WPARAM>(scale(pixels)), 0);
}

HTREEITEM ShellTreePeer::insertNode(ShellTreeNode *node, HTREEITEM parent, HTREEITEM after)
{
    // Everything shown is asked for when it is painted: text, icons and the expand button.
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.lParam = reinterpret_cast<LPARAM>(node);
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!item)
        return nullptr;
    items_[node] = item;
    // Children read before the window came.
    for (ShellTreeNode *child : node->children())
        insertNode(child, item, TVI_LAST);
    return item;
}

void ShellTreePeer::nodesInserted(ShellTreeNode *parent, int first, int last)
{
    if (!hwnd())
        return;
    const HTREEITEM parentItem = parentItemOf(parent);
    if (!parentItem)
        return;
    const std::vector<ShellTreeNode *> &children = parent->children();
    const int count = static_cast<int>(children.size());
    // At either end no sibling needs to be named, which the control would have to look for.
    if (last == count - 1) {
        for (int row = first; row <= last; ++row)
            insertNode(children[static_cast<std::size_t>(row)], parentItem, TVI_LAST);
    } else if (first == 0) {
        for (int row = last; row >= first; --row)
            insertNode(children[static_cast<std::size_t>(row)], parentItem, TVI_FIRST);
    } else {
        HTREEITEM after = itemOf(children[static_cast<std::size_t>(first - 1)]);
        for (int row = first; row <= last && after; ++row)
            after = insertNode(children[static_cast<std::size_t>(row)], parentItem, after);
    }
}

bool ShellTreePeer::underRemoved(const ShellTreeNode *node, const ShellTreeNode *parent, int first, int last) const
{
    for (const ShellTreeNode *n = node; n; n = n->parent()) {
        if (n->parent() == parent && n->row() >= first && n->row() <= last)
            return true;
    }
    return false;
}

void ShellTreePeer::nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last)
{
    ShellTreeNode *parentSelection = parent == tree_.nodes().top() ? nullptr : parent;
    if (pendingTop_ && underRemoved(pendingTop_, parent, first, last))
        pendingTop_ = nullptr;
    if (!hwnd()) {
        for (auto it = earlyExpanded_.begin(); it != earlyExpanded_.end();)
            it = underRemoved(*it, parent, first, last) ? earlyExpanded_.erase(it) : std::next(it);
        if (earlySelected_ && underRemoved(earlySelected_, parent, first, last)) {
            earlySelected_ = parentSelection;
            tree_.nativeSelectionChanged(earlySelected_);
        }
        return;
    }
    // The selection moves to the parent of the rows that go, before they go: the control would
    // pick a neighbour of its own.
    if (ShellTreeNode *selectedNode = nodeOf(selectedItem()); selectedNode && underRemoved(selectedNode, parent, first, last))
        SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemOf(parentSelection)));
    const std::vector<ShellTreeNode *> &children = parent->children();
    for (int row = last; row >= first; --row) {
        if (const HTREEITEM item = itemOf(children[static_cast<std::size_t>(row)]))
            SendMessageW(hwnd(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)); // its subtree too
    }
}

void ShellTreePeer::childrenReordered(ShellTreeNode *parent)
{
    if (!hwnd())
        return;
    TVSORTCB sort{};
    sort.hParent = parentItemOf(parent);
    sort.lpfnCompare = byRow;
    if (sort.hParent)
        SendMessageW(hwnd(), TVM_SORTCHILDRENCB, FALSE, reinterpret_cast<LPARAM>(&sort));
}

void ShellTreePeer::nodeChanged(ShellTreeNode *node)
{
    icons_.erase(node);
    const HTREEITEM item = itemOf(node);
    if (!item || !hwnd())
        return;
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    data.hItem = item;
    data.pszText = LPSTR_TEXTCALLBACKW;
    data.iImage = I_IMAGECALLBACK;
    data.iSelectedImage = I_IMAGECALLBACK;
    data.stateMask = TVIS_OVERLAYMASK;
    data.state = 0;
    SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

void ShellTreePeer::refreshButton(const ShellTreeNode *node)
{
    // Set again, the button is asked for again and repainted.
    const HTREEITEM item = itemOf(node);
    if (!item || !hwnd())
        return;
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_CHILDREN;
    data.hItem = item;
    data.cChildren = I_CHILDRENCALLBACK;
    SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    RECT rect{};
    if (itemRect(hwnd(), item, false, rect))
        InvalidateRect(hwnd(), &rect, TRUE);
}

void ShellTreePeer::expandButtonsChanged(const std::vector<ShellTreeNode *> &nodes)
{
    for (const ShellTreeNode *node : nodes)
        refreshButton(node);
}

void ShellTreePeer::expand(ShellTreeNode *node)
{
    if (!hwnd()) {
        if (tree_.nativeExpanding(node))
            earlyExpanded_.insert(node);
        return;
    }
    const HTREEITEM item = itemOf(node);
    if (!item)
        return;
    if (!tree_.nativeExpanding(node)) {
        refreshButton(node);
        return;
    }
    ++expanding_;
    SendMessageW(hwnd(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    --expanding_;
}

void ShellTreePeer::collapse(ShellTreeNode *node)
{
    if (!hwnd()) {
        earlyExpanded_.erase(node);
        return;
    }
    if (const HTREEITEM item = itemOf(node))
        SendMessageW(hwnd(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
}

bool ShellTreePeer::isExpanded(const ShellTreeNode *node) const
{
    if (!hwnd())
        return earlyExpanded_.count(node) != 0;
    const HTREEITEM item = itemOf(node);
    return item
        && (SendMessageW(hwnd(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED);
}

void ShellTreePeer::select(ShellTreeNode *node)
{
    if (!hwnd()) {
        if (node != earlySelected_) {
            earlySelected_ = node;
            tree_.nativeSelectionChanged(node);
        }
        return;
    }
    const HTREEITEM item = node ? itemOf(node) : nullptr;
    if (node && !item)
        return;
    if (item != selectedItem())
        SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); // TVN_SELCHANGED tells the tree
}

ShellTreeNode *ShellTreePeer::selected() const
{
    return hwnd() ? nodeOf(selectedItem()) : earlySelected_;
}

void ShellTreePeer::applyTop(ShellTreeNode *node)
{
    const HTREEITEM item = itemOf(node);
    if (!item)
        return;
    SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(item));
    const HTREEITEM first = nextItem(hwnd(), nullptr, TVGN_FIRSTVISIBLE);
    if (first == item)
        return;
    // Wine's control only brings the item into view; the scroll bar's position is the first
    // line's place among the visible lines, so the line is scrolled to by its place.
    int steps = 0;
    bool found = false;
    for (HTREEITEM at = first; at; at = nextItem(hwnd(), at, TVGN_NEXTVISIBLE), ++steps) {
        if (at == item) {
            found = true;
            break;
        }
    }
    if (!found) {
        steps = 0;
        for (HTREEITEM at = first; at; at = nextItem(hwnd(), at, TVGN_PREVIOUSVISIBLE), --steps) {
            if (at == item) {
                found = true;
                break;
            }
        }
    }
    SCROLLINFO scroll{sizeof scroll, SIF_POS | SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!found || !GetScrollInfo(hwnd(), SB_VERT, &scroll))
        return;
    const int lastTop = std::max(scroll.nMin, scroll.nMax - static_cast<int>(std::max<UINT>(scroll.nPage, 1)) + 1);
    const int wanted = std::clamp(scroll.nPos + steps, scroll.nMin, lastTop);
    if (wanted <= 0xFFFF) {
        SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, wanted), 0);
        return;
    }
    for (int at = scroll.nPos; at != wanted; at += wanted > at ? 1 : -1)
        SendMessageW(hwnd(), WM_VSCROLL, wanted > at ? SB_LINEDOWN : SB_LINEUP, 0);
}

void ShellTreePeer::setTopItem(ShellTreeNode *node)
{
    if (!node)
        return;
    // A tree that cannot show yet scrolls again when it paints: its height may change until then.
    pendingTop_ = hwnd() && IsWindowVisible(hwnd()) ? nullptr : node;
    if (hwnd())
        applyTop(node);
}

ShellTreeNode *ShellTreePeer::topItem() const
{
    if (!hwnd())
        return pendingTop_;
    return nodeOf(nextItem(hwnd(), nullptr, TVGN_FIRSTVISIBLE));
}

void ShellTreePeer::editName(ShellTreeNode *node)
{
    const HTREEITEM item = itemOf(node);
    if (!item || !hwnd())
        return;
    SetFocus(hwnd());
    SendMessageW(hwnd(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

int ShellTreePeer::shownIcon(ShellTreeNode *node, bool open)
{
    Icons &icons = icons_[node];
    int &index = open ? icons.open : icons.closed;
    if (index == kNotAsked) {
        index = kAsked;
        ++iconsAsked_;
        IconLookup lookup = iconLookup_ ? iconLookup_ : IconLookup([](const shell::ItemIdList &item, bool isOpen) {
            sys::ensureComApartment();
            return shellIconOf(item, isOpen);
        });
        iconReaders_.post([this, node, lookup = std::move(lookup), token = iconLifetime_.token(),
                           item = tree_.itemIdList(node), open] {
            const ShellIcon icon = lookup(item, open);
            // this is reached only while the token's owner, the peer, lives.
            answerOnGuiThread(token, [this, node, item, open, icon] { iconArrived(node, item, open, icon); });
        });
    }
    return index >= -1 ? index : typeIcons_.folder().icon;
}

void ShellTreePeer::iconArrived(ShellTreeNode *node, const shell::ItemIdList &id, bool open, ShellIcon icon)
{
    --iconsAsked_;
    // A node that went takes its icons along; one renamed, or another in its place, asks again.
    const auto found = icons_.find(node);
    if (found == icons_.end() || !(tree_.itemIdList(node) == id))
        return;
    int &index = open ? found->second.open : found->second.closed;
    if (index != kAsked)
        return;
    index = icon.index;
    const HTREEITEM item = itemOf(node);
    if (!item || !hwnd())
        return;
    if (icon.shared && !open) {
        // The overlay is the item's state, not a callback.
        TVITEMW data{};
        data.mask = TVIF_HANDLE | TVIF_STATE;
        data.hItem = item;
        data.stateMask = TVIS_OVERLAYMASK;
        data.state = sharedOverlayState();
        SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    }
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item); // TVM_GETITEMRECT takes the item in the rectangle
    if (SendMessageW(hwnd(), TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect)))
        InvalidateRect(hwnd(), &rect, FALSE);
}

void ShellTreePeer::answerDisplayInfo(NMTVDISPINFOW &info)
{
    TVITEMW &item = info.item;
    auto *node = reinterpret_cast<ShellTreeNode *>(item.lParam);
    if (!node)
        return;
    if ((item.mask & TVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::wstring text = wideFromUtf8(tree_.displayName(node));
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
        std::wmemcpy(item.pszText, text.data(), length);
        item.pszText[length] = L'\0';
    }
    if (item.mask & TVIF_IMAGE)
        item.iImage = shownIcon(node, false);
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = shownIcon(node, true);
    if (item.mask & TVIF_CHILDREN)
        item.cChildren = node->hasChildren() ? 1 : 0;
}

void ShellTreePeer::reportShownNodes()
{
    shown_.clear();
    int room = static_cast<int>(SendMessageW(hwnd(), TVM_GETVISIBLECOUNT, 0, 0)) + 1; // the last one may show in part
    for (HTREEITEM item = nextItem(hwnd(), nullptr, TVGN_FIRSTVISIBLE); item && room > 0;
         item = nextItem(hwnd(), item, TVGN_NEXTVISIBLE), --room) {
        if (ShellTreeNode *node = nodeOf(item))
            shown_.push_back(node);
    }
    if (!shown_.empty())
        tree_.nativeNodesShown(shown_);
}

void ShellTreePeer::showContextMenu(LPARAM at)
{
    const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    const bool extended = shiftNow().Shift;
    if (point.x == -1 && point.y == -1) {
        tree_.nativeContextMenu(TMenuOrigin::Keyboard, nullptr, {}, extended);
        return;
    }
    TVHITTESTINFO hit{};
    hit.pt = point;
    ScreenToClient(hwnd(), &hit.pt);
    SendMessageW(hwnd(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    ShellTreeNode *underPointer = (hit.flags & TVHT_ONITEM) ? nodeOf(hit.hItem) : nullptr;
    tree_.nativeContextMenu(TMenuOrigin::Pointer, underPointer, TPoint{point.x, point.y}, extended);
}

TRect ShellTreePeer::nodeOnScreen(ShellTreeNode *node)
{
    HTREEITEM item = itemOf(node);
    if (!hwnd() || !item)
        return {};
    SendMessageW(hwnd(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT rect{};
    itemRect(hwnd(), item, true, rect);
    POINT topLeft{rect.left, rect.top};
    ClientToScreen(hwnd(), &topLeft);
    return {topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top};
}

void ShellTreePeer::markMenuNode(ShellTreeNode *node)
{
    // Marked while the menu is up, without becoming selected; the selected node needs no mark.
    if (!hwnd())
        return;
    HTREEITEM item = itemOf(node);
    SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_DROPHILITE,
                 reinterpret_cast<LPARAM>(item && item != selectedItem() ? item : nullptr));
}

void ShellTreePeer::runCommand(TItemCommand command, ShellTreeNode *node)
{
    if (!node)
        return;
    if (command != TItemCommand::Paste) {
        tree_.runItemCommand(command, node);
        return;
    }
    // Wine's own "paste" reports success and pastes nothing: the pane pastes itself.
    const shell::ItemIdList id = tree_.itemIdList(node);
    paste_.start(id, [this, id] { tree_.rereadAround(tree_.nodes().loadedNodeFor(id)); });
}

void ShellTreePeer::endEdit(const NMTVDISPINFOW &info)
{
    const auto *node = reinterpret_cast<const ShellTreeNode *>(info.item.lParam);
    if (!info.item.pszText || !node)
        return; // given up
    // Renamed once the editor has gone: an error box must not open over it.
    postTask([this, id = tree_.itemIdList(node), name = utf8FromWide(info.item.pszText)] {
        if (ShellTreeNode *now = tree_.nodes().loadedNodeFor(id))
            tree_.nativeRename(now, name);
    });
}

bool ShellTreePeer::handleMessage(const Message &m, LRESULT &result)
{
    if (m.window != hwnd())
        return false;
    if (handleCommandMenuMessage(m.message, m.wParam, m.lParam, result))
        return true;
    if (menuKey_.handled(m.message, m.wParam, [this] { showContextMenu(MAKELPARAM(-1, -1)); })) {
        result = 0;
        return true;
    }
    switch (m.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        rightPressAt_ = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        rightPressMenuShown_ = false;
        return false;
    case WM_PAINT:
        if (pendingTop_ && IsWindowVisible(hwnd()))
            applyTop(std::exchange(pendingTop_, nullptr));
        result = callDefault(m);
        reportShownNodes();
        return true;
    case WM_SETFOCUS: {
        // The control selects its first node when the focus comes to a tree without a selection.
        const bool hadSelection = selectedItem() != nullptr;
        const QuietScope quiet(quiet_);
        result = callDefault(m);
        if (!hadSelection && selectedItem())
            SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_CARET, 0);
        return true;
    }
    case WM_CONTEXTMENU:
        // A click's menu has shown already, at NM_RCLICK; the Menu key's comes here.
        if (GET_X_LPARAM(m.lParam) != -1 || GET_Y_LPARAM(m.lParam) != -1) {
            if (std::exchange(rightPressMenuShown_, false)) {
                result = 0;
                return true;
            }
        }
        showContextMenu(m.lParam);
        result = 0;
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        swallowChar_ = keyOf(m.wParam) != TKey::Other && tree_.nativeKey(keyOf(m.wParam), shiftNow());
        if (!swallowChar_)
            return false;
        result = 0;
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        // The character of a key the tree took (Ctrl+C's) would start the control's search.
        if (!swallowChar_)
            return false;
        swallowChar_ = false;
        result = 0;
        return true;
    case WM_DESTROY:
        items_.clear();
        icons_.clear();
        return false;
    default:
        return false;
    }
}

bool ShellTreePeer::reflectedNotify(NMHDR &header, LRESULT &result)
{
    result = 0;
    switch (header.code) {
    case TVN_GETDISPINFOW:
        answerDisplayInfo(reinterpret_cast<NMTVDISPINFOW &>(header));
        return true;
    case TVN_ITEMEXPANDINGW: {
        const auto &change = reinterpret_cast<NMTREEVIEWW &>(header);
        auto *node = reinterpret_cast<ShellTreeNode *>(change.itemNew.lParam);
        if (!(change.action & TVE_EXPAND) || expanding_ > 0 || !node)
            return true;
        if (!tree_.nativeExpanding(node)) {
            result = TRUE; // nothing to show: no expansion, and the button goes
            refreshButton(node);
        }
        return true;
    }
    case TVN_SELCHANGEDW:
        if (quiet_ == 0) {
            const auto &change = reinterpret_cast<NMTREEVIEWW &>(header);
            tree_.nativeSelectionChanged(change.itemNew.hItem ? reinterpret_cast<ShellTreeNode *>(change.itemNew.lParam) : nullptr);
        }
        return true;
    case TVN_DELETEITEMW: {
        const auto &change = reinterpret_cast<NMTREEVIEWW &>(header);
        const auto *node = reinterpret_cast<const ShellTreeNode *>(change.itemOld.lParam);
        if (const auto found = items_.find(node); found != items_.end() && found->second == change.itemOld.hItem)
            items_.erase(found);
        icons_.erase(node);
        return true;
    }
    case TVN_BEGINLABELEDITW: {
        const auto *node = reinterpret_cast<const ShellTreeNode *>(reinterpret_cast<NMTVDISPINFOW &>(header).item.lParam);
        result = tree_.nodes().canRename(node) ? FALSE : TRUE;
        return true;
    }
    case NM_RCLICK: {
        // At the press's own position: the control's mouse loop has taken later messages by now.
        POINT at = rightPressAt_;
        ClientToScreen(hwnd(), &at);
        rightPressMenuShown_ = true;
        showContextMenu(MAKELPARAM(at.x, at.y));
        result = TRUE; // shown: the control makes no WM_CONTEXTMENU of its own (Windows)
        return true;
    }
    case TVN_ENDLABELEDITW:
        endEdit(reinterpret_cast<NMTVDISPINFOW &>(header));
        result = FALSE; // the node takes the new name once the shell has given it
        return true;
    default:
        return false;
    }
}

} // namespace framework::win32

std::unique_ptr<framework::ShellTreePeer> framework::backend::createShellTreePeer(TShellTreeView &tree)
{
    return std::make_unique<win32::ShellTreePeer>(tree);
}
