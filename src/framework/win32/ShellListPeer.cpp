#include "framework/win32/ShellListPeer.h"

#include "framework/win32/ApplicationPeer.h"
#include "framework/win32/ColumnStartWidth.h"
#include "framework/win32/CommandMenu.h"
#include "framework/win32/Keys.h"
#include "framework/win32/QuietScope.h"
#include "framework/win32/ShellIcons.h"
#include "framework/win32/ShellProperties.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <iterator>

namespace framework::win32 {
namespace {

constexpr UINT kSelectionStates = LVIS_SELECTED | LVIS_FOCUSED;

// The columns of a folder, read on the thread that reads its rows.
struct ColumnsOfRead : ShellListRows::Companion {
    explicit ColumnsOfRead(FolderColumns read)
        : columns(std::move(read))
    {
    }
    FolderColumns columns;
};

void setItemState(HWND list, int row, UINT state, UINT mask)
{
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void copyText(std::wstring_view text, LVITEMW &item)
{
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    const std::size_t length = std::min(text.size(), room);
    std::wmemcpy(item.pszText, text.data(), length);
    item.pszText[length] = L'\0';
}

std::vector<int> rowsFromTo(int first, int last)
{
    std::vector<int> rows;
    if (last >= first) {
        rows.resize(static_cast<std::size_t>(last - first + 1));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = first + static_cast<int>(i);
    }
    return rows;
}

} // namespace

ShellListPeer::ShellListPeer(TShellListView &list)
    : Peer(list)
    , list_(list)
    , details_(list.rows())
    , iconLoader_([this](std::uint64_t ticket, int row, int icon) { iconArrived(ticket, row, icon); })
{
    details_.onArrived = [this](const std::vector<int> &rows) {
        if (hwnd())
            SendMessageW(hwnd(), LVM_REDRAWITEMS, static_cast<WPARAM>(rows.front()), static_cast<LPARAM>(rows.back()));
    };
    list_.rows().setListener(this);
    list_.rows().setCompanionWork([](const shell::ItemIdList &folder) -> std::shared_ptr<const ShellListRows::Companion> {
        return std::make_shared<const ColumnsOfRead>(readFolderColumns(folder));
    });
}

ShellListPeer::~ShellListPeer()
{
    list_.rows().setCompanionWork(nullptr);
    list_.rows().setListener(nullptr);
}

WindowClass ShellListPeer::windowClass() const
{
    return {WC_LISTVIEWW,
            LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_SHAREIMAGELISTS | LVS_NOSORTHEADER,
            WS_EX_CLIENTEDGE, L""};
}

void ShellListPeer::windowCreated()
{
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    SendMessageW(hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    SendMessageW(hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(systemSmallImages()));
    if (!columnsRead_ && !takeColumns())
        columns_.clear();
    buildColumns();
    forgetWorkedOutRows();
    showRowCount();
    showUnreadableNote();
    if (!earlySelection_.empty() || earlyCurrent_ >= 0) {
        // Reported when the framework made it.
        const QuietScope quiet(quiet_);
        for (const int row : earlySelection_)
            setItemState(hwnd(), row, LVIS_SELECTED, LVIS_SELECTED);
        if (earlyCurrent_ >= 0)
            setItemState(hwnd(), earlyCurrent_, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    earlySelection_.clear();
    earlyCurrent_ = -1;
}

int ShellListPeer::columnCount() const
{
    return static_cast<int>(columns_.columns().size());
}

void ShellListPeer::buildColumns()
{
    // Widths the user gave the columns going away stay with their titles. The control still
    // shows those columns; the folder's new ones are read already.
    const HWND headerWindow = ListView_GetHeader(hwnd());
    const int shownCount = headerWindow ? Header_GetItemCount(headerWindow) : 0;
    std::vector<int> shown;
    for (int i = 0; i < shownCount; ++i)
        shown.push_back(unscale(static_cast<int>(SendMessageW(hwnd(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0))));
    widths_.shownBefore(shown);
    // Column 0 holds the rows' names and cannot go: it is given the new name column's look.
    while (SendMessageW(hwnd(), LVM_DELETECOLUMN, 1, 0)) {
    }
    const std::vector<ShellColumn> &columns = columns_.columns();
    std::vector<std::string> titles;
    std::vector<int> starts;
    HDC dc = GetDC(hwnd());
    const HGDIOBJ before = SelectObject(dc, font());
    for (const ShellColumn &column : columns) {
        titles.push_back(systemFromWide(column.title));
        starts.push_back(unscale(columnStartWidth(dc, dpi(), column)));
    }
    SelectObject(dc, before);
    ReleaseDC(hwnd(), dc);
    const std::vector<int> widths = widths_.widthsFor(titles, starts);
    const bool hasFirst = shownCount > 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ShellColumn &column = columns[i];
        LVCOLUMNW description{};
        description.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        description.fmt = i == 0 ? LVCFMT_LEFT : column.format;
        description.cx = scale(widths[i]);
        description.pszText = const_cast<wchar_t *>(column.title.c_str());
        description.iSubItem = static_cast<int>(i);
        const UINT message = i == 0 && hasFirst ? LVM_SETCOLUMNW : LVM_INSERTCOLUMNW;
        SendMessageW(hwnd(), message, i, reinterpret_cast<LPARAM>(&description));
    }
}

bool ShellListPeer::takeColumns()
{
    const auto *read = dynamic_cast<const ColumnsOfRead *>(list_.rows().companion().get());
    if (!read)
        return false;
    const shell::ItemIdList &folder = list_.folder();
    columns_.setFolder(read->columns);
    fileSystemFolder_ = read->columns.fileSystem;
    columnsFolder_ = folder;
    columnsRead_ = true;
    return true;
}

void ShellListPeer::forgetWorkedOutRows()
{
    // The texts of the columns after the name, by the folder's own numbers.
    std::vector<int> wanted;
    const std::vector<ShellColumn> &columns = columns_.columns();
    for (std::size_t i = 1; i < columns.size(); ++i)
        wanted.push_back(columns[i].shellIndex);
    details_.reset(std::move(wanted));
    ++rowsTicket_;
    iconLoader_.dropPending();
}

void ShellListPeer::showUnreadableNote()
{
    const std::string text = list_.rows().unreadableText();
    if (text.empty()) {
        if (unreadableNote_)
            ShowWindow(unreadableNote_, SW_HIDE);
        return;
    }
    if (!unreadableNote_) {
        unreadableNote_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, hwnd(),
                                          nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!unreadableNote_)
            return;
    }
    SendMessageW(unreadableNote_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    SetWindowTextW(unreadableNote_, wideFromUtf8(text).c_str());
    // Below the column headings, one line high, across the list.
    HDC dc = GetDC(unreadableNote_);
    const HGDIOBJ before = SelectObject(dc, font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(unreadableNote_, dc);
    int top = 0;
    const HWND header = ListView_GetHeader(hwnd());
    RECT headerRect{};
    if (header && IsWindowVisible(header) && GetWindowRect(header, &headerRect))
        top = headerRect.bottom - headerRect.top;
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int margin = scale(4);
    SetWindowPos(unreadableNote_, HWND_TOP, margin, top + margin, std::max<int>(client.right - 2 * margin, 0),
                 metrics.tmHeight + metrics.tmExternalLeading, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void ShellListPeer::showRowCount()
{
    const QuietScope quiet(quiet_);
    // Cleared while the control still has the old rows: it visits every row it has.
    setItemState(hwnd(), -1, 0, kSelectionStates);
    SendMessageW(hwnd(), LVM_SETITEMCOUNT, static_cast<WPARAM>(list_.rows().rowCount()), 0);
    SendMessageW(hwnd(), LVM_SETSELECTIONMARK, 0, -1);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void ShellListPeer::rowsAboutToBeReset()
{
    if (hwnd())
        SendMessageW(hwnd(), LVM_CANCELEDITLABEL, 0, 0);
}

void ShellListPeer::rowsReset()
{
    const shell::ItemIdList &folder = list_.folder();
    // Rows shown while another folder is read come without columns: the old ones stay till then.
    const bool newColumns = (!columnsRead_ || !(folder == columnsFolder_)) && takeColumns();
    forgetWorkedOutRows();
    earlySelection_.clear();
    earlyCurrent_ = -1;
    if (!hwnd())
        return;
    if (newColumns)
        buildColumns();
    showRowCount();
    showUnreadableNote();
}

std::vector<int> ShellListPeer::selectedRows() const
{
    if (!hwnd())
        return earlySelection_;
    std::vector<int> rows;
    for (int row = -1;;) {
        row = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0)
            break;
        rows.push_back(row);
    }
    return rows;
}

int ShellListPeer::currentRow() const
{
    if (!hwnd())
        return earlyCurrent_;
    return static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void ShellListPeer::setSelection(const std::vector<int> &rows, int current)
{
    const int count = list_.rows().rowCount();
    std::vector<int> wanted;
    for (const int row : rows) {
        if (row >= 0 && row < count)
            wanted.push_back(row);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (current >= count)
        current = -1;
    const std::vector<int> before = selectedRows();
    const int currentBefore = currentRow();
    if (!hwnd()) {
        earlySelection_ = wanted;
        earlyCurrent_ = current;
    } else {
        const QuietScope quiet(quiet_);
        setItemState(hwnd(), -1, 0, kSelectionStates);
        for (const int row : wanted)
            setItemState(hwnd(), row, LVIS_SELECTED, LVIS_SELECTED);
        if (current >= 0)
            setItemState(hwnd(), current, LVIS_FOCUSED, LVIS_FOCUSED);
        SendMessageW(hwnd(), LVM_SETSELECTIONMARK, 0, current);
    }
    // One report of what changed, as the rows the control would have reported one by one.
    std::vector<int> changed;
    std::set_symmetric_difference(before.begin(), before.end(), wanted.begin(), wanted.end(), std::back_inserter(changed));
    if (current != currentBefore) {
        for (const int row : {currentBefore, current}) {
            if (row >= 0)
                changed.push_back(row);
        }
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (!changed.empty())
        list_.nativeRowsChanged(changed, TItemChange::ctState);
}

TPoint ShellListPeer::scrollPosition() const
{
    if (!hwnd())
        return {};
    return {GetScrollPos(hwnd(), SB_HORZ), static_cast<int>(SendMessageW(hwnd(), LVM_GETTOPINDEX, 0, 0))};
}

void ShellListPeer::setScrollPosition(TPoint position)
{
    if (!hwnd())
        return;
    int rowHeight = 0;
    if (list_.rows().rowCount() > 0) {
        RECT row{};
        row.left = LVIR_BOUNDS;
        if (SendMessageW(hwnd(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)))
            rowHeight = row.bottom - row.top;
    }
    const int top = static_cast<int>(SendMessageW(hwnd(), LVM_GETTOPINDEX, 0, 0));
    const int dx = position.X - GetScrollPos(hwnd(), SB_HORZ);
    const int dy = (position.Y - top) * rowHeight;
    if (dx || dy)
        SendMessageW(hwnd(), LVM_SCROLL, static_cast<WPARAM>(dx), dy);
}

void ShellListPeer::scrollToTop()
{
    setScrollPosition({0, 0});
}

std::vector<int> ShellListPeer::columnWidths() const
{
    std::vector<int> widths;
    if (!hwnd())
        return widths;
    for (int i = 0; i < columnCount(); ++i)
        widths.push_back(unscale(static_cast<int>(SendMessageW(hwnd(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0))));
    return widths;
}

void ShellListPeer::setColumnWidths(const std::vector<int> &widths)
{
    // Another folder's widths do not fit these columns.
    if (!hwnd() || static_cast<int>(widths.size()) != columnCount())
        return;
    for (std::size_t i = 0; i < widths.size(); ++i)
        SendMessageW(hwnd(), LVM_SETCOLUMNWIDTH, i, MAKELPARAM(scale(widths[i]), 0));
}

void ShellListPeer::editName(int row)
{
    if (!hwnd() || row < 0 || row >= list_.rows().rowCount())
        return;
    SetFocus(hwnd());
    SendMessageW(hwnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    SendMessageW(hwnd(), LVM_EDITLABELW, static_cast<WPARAM>(row), 0);
}

void ShellListPeer::showProperties(int row)
{
    if (row >= 0 && row < list_.rows().rowCount())
        showShellProperties(list_.rows().itemId(row));
}

void ShellListPeer::setReading(bool reading)
{
    reading_ = reading;
    if (!hwnd())
        return;
    // The pointer changes at once where it is over the list, not only when the mouse next moves.
    POINT at;
    if (!GetCursorPos(&at))
        return;
    const HWND under = WindowFromPoint(at);
    if (under != hwnd() && !IsChild(hwnd(), under))
        return;
    const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

void ShellListPeer::workOutIcon(int row)
{
    const ShellListRows &rows = list_.rows();
    const std::uint32_t entry = rows.entry(row);
    if (details_.key(entry) != RowDetails::kNoKey)
        return;
    details_.setKey(entry, 0); // worked out
    if (!fileSystemFolder_) {
        // The namespace's own items: their icons come with their details.
        details_.ready(row);
        return;
    }
    // The type's icon now; the item's own, where it may have one, when the loader has it.
    const std::string key = rows.key(row);
    const bool named = key.size() > 1 && key[1] != '\x01'; // a parsing name follows the kind
    const TypeIcons::Answer type = rows.isFolder(row) ? typeIcons_.folder()
                                   : typeIcons_.file(named ? wideFromUtf8(std::string_view(key).substr(1)) : std::wstring());
    details_.setIcon(entry, type.icon);
    // Of the folders, only those the shell reads a desktop.ini for, shortcuts and the namespace's
    // own may look otherwise than any folder: asking for every folder would read the item's
    // parent once more under Wine, and follow a link into a share that may not answer.
    const std::uint8_t flags = rows.flags(row);
    const bool ownFolderIcon = !(flags & shell::IsFileSystem) || (flags & (shell::IsLink | shell::IsCustomisable));
    if (type.perItem && (!rows.isFolder(row) || ownFolderIcon))
        iconLoader_.request(rowsTicket_, row, rows.itemId(row));
}

void ShellListPeer::iconArrived(std::uint64_t ticket, int row, int icon)
{
    if (ticket != rowsTicket_ || icon < 0 || row >= list_.rows().rowCount())
        return;
    const std::uint32_t entry = list_.rows().entry(row);
    if (details_.icon(entry) == icon)
        return;
    details_.setIcon(entry, icon);
    if (hwnd())
        SendMessageW(hwnd(), LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

void ShellListPeer::answerDisplayInfo(NMLVDISPINFOW &info)
{
    // Nothing here reads an item: a row not in yet shows its name and empty details.
    LVITEMW &item = info.item;
    const int row = item.iItem;
    if (row < 0 || row >= list_.rows().rowCount())
        return;
    const std::uint32_t entry = list_.rows().entry(row);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        if (item.iSubItem == 0)
            copyText(wideFromUtf8(list_.rows().displayName(row)), item);
        else if (details_.ready(row))
            copyText(wideFromUtf8(details_.text(entry, static_cast<std::size_t>(item.iSubItem - 1))), item);
        else
            copyText({}, item);
    }
    if (item.mask & LVIF_IMAGE) {
        workOutIcon(row);
        item.iImage = details_.icon(entry);
    }
}

int ShellListPeer::findRow(const NMLVFINDITEMW &find) const
{
    // Typing a name's first letters: the next row whose name starts with them.
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz)
        return -1;
    const std::wstring_view wanted = find.lvfi.psz;
    const int count = list_.rows().rowCount();
    const int start = std::clamp(find.iStart, 0, std::max(count, 1) - 1);
    for (int i = 0; i < count; ++i) {
        const int row = start + i;
        if (row >= count && !(find.lvfi.flags & LVFI_WRAP))
            break;
        const std::wstring name = wideFromUtf8(list_.rows().displayName(row % count));
        const bool partial = find.lvfi.flags & LVFI_PARTIAL;
        if ((partial ? name.size() < wanted.size() : name.size() != wanted.size()))
            continue;
        if (CompareStringOrdinal(name.c_str(), static_cast<int>(wanted.size()), wanted.data(),
                                 static_cast<int>(wanted.size()), TRUE)
            == CSTR_EQUAL)
            return row % count;
    }
    return -1;
}

void ShellListPeer::reportStateChange(int first, int last, UINT oldState, UINT newState)
{
    if (quiet_ > 0)
        return;
    if (first == last && !((oldState ^ newState) & kSelectionStates))
        return;
    list_.nativeRowsChanged(rowsFromTo(first, last), TItemChange::ctState);
}

void ShellListPeer::selectAll()
{
    // The control would invalidate every row on its own (under Wine a call to its server each,
    // seconds on a big folder); the whole window once is enough.
    SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
    setItemState(hwnd(), -1, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

bool ShellListPeer::onKeyDown(WPARAM key)
{
    const TShiftState shift = shiftNow();
    if (key == 'A' && shift.Ctrl && !shift.Alt) {
        selectAll();
        return true;
    }
    const TKey framed = keyOf(key);
    return framed != TKey::Other && list_.nativeKey(framed, shift);
}

void ShellListPeer::showContextMenu(LPARAM at)
{
    const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    const bool extended = shiftNow().Shift;
    if (point.x == -1 && point.y == -1) {
        list_.nativeContextMenu(TMenuOrigin::Keyboard, -1, {}, extended);
        return;
    }
    // The row at the click's own position, whatever the selection says by now.
    LVHITTESTINFO hit{};
    hit.pt = point;
    ScreenToClient(hwnd(), &hit.pt);
    if (rightPressAt_)
        hit.pt = *std::exchange(rightPressAt_, std::nullopt);
    const int underPointer = static_cast<int>(SendMessageW(hwnd(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    POINT screen = hit.pt;
    ClientToScreen(hwnd(), &screen);
    list_.nativeContextMenu(TMenuOrigin::Pointer, underPointer, TPoint{screen.x, screen.y}, extended);
}

TRect ShellListPeer::rowOnScreen(int row)
{
    if (!hwnd() || row < 0 || row >= list_.rows().rowCount())
        return {};
    SendMessageW(hwnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT label{};
    label.left = LVIR_LABEL;
    SendMessageW(hwnd(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&label));
    POINT topLeft{label.left, label.top};
    ClientToScreen(hwnd(), &topLeft);
    return {topLeft.x, topLeft.y, label.right - label.left, label.bottom - label.top};
}

void ShellListPeer::runCommand(TItemCommand command, const std::vector<int> &rows)
{
    if (command != TItemCommand::Paste) {
        list_.runItemCommand(command, rows);
        return;
    }
    // Wine's own "paste" reports success and pastes nothing: the pane pastes itself.
    const shell::ItemIdList target = rows.empty() ? list_.folder() : list_.rows().itemId(rows.front());
    if (rows.size() <= 1)
        paste_.start(target, [this] { list_.refresh(); });
}

void ShellListPeer::endEdit(const NMLVDISPINFOW &info)
{
    const int row = info.item.iItem;
    if (!info.item.pszText || row < 0 || row >= list_.rows().rowCount())
        return; // given up
    // Renamed once the editor has gone: an error box must not open over it.
    postTask([this, folder = list_.folder(), key = list_.rows().key(row), name = utf8FromWide(info.item.pszText)] {
        if (!(list_.folder() == folder))
            return;
        const int now = list_.rows().rowOfKey(key);
        if (now >= 0)
            list_.nativeRename(now, name);
    });
}

bool ShellListPeer::handleMessage(const Message &m, LRESULT &result)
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
        rightPressAt_ = POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        swallowChar_ = onKeyDown(m.wParam);
        if (!swallowChar_)
            return false;
        result = 0;
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (!swallowChar_)
            return false;
        swallowChar_ = false;
        result = 0;
        return true;
    case WM_CONTEXTMENU:
        showContextMenu(m.lParam);
        result = 0;
        return true;
    case WM_SETCURSOR: {
        const ApplicationPeer *application = ApplicationPeer::instance();
        if (!reading_ || (application && application->busy()) || LOWORD(m.lParam) != HTCLIENT)
            return false;
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        result = TRUE;
        return true;
    }
    default:
        return false;
    }
}

bool ShellListPeer::reflectedNotify(NMHDR &header, LRESULT &result)
{
    result = 0;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        answerDisplayInfo(reinterpret_cast<NMLVDISPINFOW &>(header));
        return true;
    case LVN_ODFINDITEMW:
        result = findRow(reinterpret_cast<NMLVFINDITEMW &>(header));
        return true;
    case LVN_ITEMCHANGED: {
        const auto &change = reinterpret_cast<NMLISTVIEW &>(header);
        if (!(change.uChanged & LVIF_STATE))
            return true;
        if (change.iItem < 0) // every row at once
            reportStateChange(0, list_.rows().rowCount() - 1, change.uOldState, change.uNewState);
        else
            reportStateChange(change.iItem, change.iItem, change.uOldState, change.uNewState);
        return true;
    }
    case LVN_ODSTATECHANGED: {
        const auto &range = reinterpret_cast<NMLVODSTATECHANGE &>(header);
        reportStateChange(range.iFrom, range.iTo, range.uOldState, range.uNewState);
        return true;
    }
    case NM_DBLCLK:
        list_.nativeRowDoubleClicked(reinterpret_cast<NMITEMACTIVATE &>(header).iItem);
        return true;
    case LVN_BEGINLABELEDITW:
        result = list_.rows().canRename(reinterpret_cast<NMLVDISPINFOW &>(header).item.iItem) ? FALSE : TRUE;
        return true;
    case LVN_ENDLABELEDITW:
        endEdit(reinterpret_cast<NMLVDISPINFOW &>(header));
        result = FALSE; // owner data: the control keeps no text; the rows show the new name
        return true;
    default:
        return false;
    }
}

} // namespace framework::win32

std::unique_ptr<framework::ShellListPeer> framework::backend::createShellListPeer(TShellListView &list)
{
    return std::make_unique<win32::ShellListPeer>(list);
}
