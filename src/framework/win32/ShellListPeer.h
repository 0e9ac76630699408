// The file list on Win32: an owner-data report view (SysListView32 with LVS_OWNERDATA) over
// TShellListView's rows. The control holds no items, only their number; it asks for what it
// paints (LVN_GETDISPINFO), and the peer answers from the rows (the name) and from a cache of
// what it worked out for that row once (icon and detail texts through the row's folder), so a
// folder of 100,000 items costs the control nothing per row and the shell nothing for rows never
// shown. A file system item shows its type's icon at once; where its icon may be its own, the
// shell works it out on a thread of its own (ShellIconLoader) and the row is painted again.
//
// Columns come anew with each folder (ShellColumns), read on the rows' reading thread together
// with the rows (a list that shows no rows yet while a folder is read keeps the columns it had;
// one that never had any shows the name column), each wide enough for its heading and usual
// content (ColumnStartWidth); a width the user gives a column stays with its title in every
// folder while the program runs (ColumnWidths), and a re-read of the same folder keeps them all. Selection and focus are the control's own; the peer reports
// their changes to the list (LVN_ITEMCHANGED, LVN_ODSTATECHANGED; one change for "all rows"),
// except for those the framework makes itself (a new folder, a restored selection), which come
// as one report of the rows that changed. Every key goes to TShellListView::nativeKey (the panes'
// input rule, PaneInput.h) before the control sees it; Ctrl+A selects all rows. A right-click's
// menu is asked for at the press's own position, and the keyboard's beside the row the framework
// names (rowOnScreen). Names are edited in the control's own editor; the new name reaches the list after
// the editor has closed, so an error box never opens over it.
#pragma once

#include "framework/ColumnWidths.h"
#include "framework/RowDetails.h"
#include "framework/TShellListView.h"
#include "framework/win32/ClipboardPaste.h"
#include "framework/win32/ControlPeer.h"
#include "framework/win32/MenuKey.h"
#include "framework/win32/ShellColumns.h"
#include "framework/win32/ShellIconLoader.h"
#include "framework/win32/ShellIcons.h"

#include <cstdint>

#include <string>
#include <optional>
#include <vector>

namespace framework::win32 {

class ShellListPeer : public Peer<framework::ShellListPeer>, public ShellListListener
{
public:
    explicit ShellListPeer(TShellListView &list);
    ~ShellListPeer() override;

    std::vector<int> selectedRows() const override;
    int currentRow() const override;
    void setSelection(const std::vector<int> &rows, int current) override;
    // X: the horizontal scroll in pixels; Y: the first visible row (a report view scrolls by rows).
    TPoint scrollPosition() const override;
    void setScrollPosition(TPoint position) override;
    void scrollToTop() override;
    std::vector<int> columnWidths() const override; // logical pixels
    void setColumnWidths(const std::vector<int> &widths) override;
    void editName(int row) override;
    void showProperties(int row) override;
    void setReading(bool reading) override;
    void runCommand(TItemCommand command, const std::vector<int> &rows) override;
    TRect rowOnScreen(int row) override;

    void rowsAboutToBeReset() override;
    void rowsReset() override;

    // How many rows the peer has asked details for since the rows last changed.
    int rowsWorkedOut() const { return details_.askedCount(); }
    // The details behind the rows (tests put in their own system part).
    RowDetails &details() { return details_; }
    // Whether every row's details asked for are in (they come from worker threads).
    bool detailsSettled() const { return details_.idle(); }
    // Whether every icon asked of the shell's items is in (they come from a thread of their own).
    bool iconsSettled() const { return iconLoader_.idle(); }

protected:
    WindowClass windowClass() const override;
    void windowCreated() override;
    bool handleMessage(const Message &m, LRESULT &result) override;
    bool reflectedNotify(NMHDR &header, LRESULT &result) override;

private:
    // Takes the columns read with the rows shown now, if they came with them (not while the
    // folder is still being read).
    bool takeColumns();
    void forgetWorkedOutRows();
    void buildColumns();
    void showRowCount();
    // One line where the rows would be when the folder cannot be read, saying why.
    void showUnreadableNote();
    // The row's icon until its item's own is in: its type's (no item is read for it).
    void workOutIcon(int row);
    void iconArrived(std::uint64_t ticket, int row, int icon);
    void answerDisplayInfo(NMLVDISPINFOW &info);
    int findRow(const NMLVFINDITEMW &find) const;
    void reportStateChange(int first, int last, UINT oldState, UINT newState);
    bool onKeyDown(WPARAM key);
    void showContextMenu(LPARAM at);
    void endEdit(const NMLVDISPINFOW &info);
    void selectAll();
    int columnCount() const;

    TShellListView &list_;
    ShellColumns columns_;
    ColumnWidths widths_; // what the columns shown were given, and the user's widths by title
    shell::ItemIdList columnsFolder_;
    bool columnsRead_ = false;      // columns_ are columnsFolder_'s, not the stand-in before any
    bool fileSystemFolder_ = false; // its items' icons go by type first
    RowDetails details_; // the rows' detail texts and icons, by listing entry
    TypeIcons typeIcons_;
    std::uint64_t rowsTicket_ = 0; // changes with the rows: answers for older rows are dropped
    ShellIconLoader iconLoader_;   // last: its answers use the members above
    int quiet_ = 0;                    // changes of our own: not reported one by one
    bool reading_ = false;
    bool swallowChar_ = false;         // the character of a key we handled
    MenuKey menuKey_;
    // Where the last right press was (client coordinates), until its menu is asked for: the
    // control asks after its own mouse loop, at wherever the pointer is by then.
    std::optional<POINT> rightPressAt_;
    std::vector<int> earlySelection_;  // what the framework selected before the window existed
    int earlyCurrent_ = -1;
    HWND unreadableNote_ = nullptr; // a static child of the list, made when first needed
    ClipboardPaste paste_; // last: a paste under way ends before anything it reports to goes
};

} // namespace framework::win32
