// The file list: the items of one folder in a report view, linked to the folder tree.
//
// With AutoNavigate, a double-click or Enter on a folder row makes that folder the list's folder
// and the tree selects its node; on any other item they hand it to its default application.
// Alt+Enter shows the selected row's properties; Backspace (unless a name is being edited) shows
// the parent folder (on the desktop it changes nothing); F5 reads the folder again, keeping the
// selection, the current row and the scroll position; with AutoRefresh the list does that by
// itself whenever items come, go, change names or are written to in its folder (a burst of changes
// makes one read, and no further read starts before it is in), and a selected item renamed by
// another program stays selected under its new name where the system tells the new name. When its
// folder takes a new name, or one above it does, the list shows it under its new name; when it is
// deleted or moved away, the list shows the nearest folder above it that stands (ShownFolderWatch,
// shared with the tree). OnChange runs for every row whose state (selected, focused) or text
// changes, once the native view has finished handling the input that changed it (never nested
// inside the view's own handling of a click or a key, where a handler that runs the message pump
// would take the view's pending input away from it). The changes that come together make one
// round of reports, each row once; more than 32 rows in a round (select all) are one report with
// no item, as is a change the view makes to every row at once. Before the list has its window,
// OnChange runs at once.
#pragma once

#include "framework/Lifetime.h"
#include "framework/ListViewState.h"
#include "framework/PaneCommands.h"
#include "framework/PaneInput.h"
#include "framework/ShellListRows.h"
#include "framework/ShownFolderWatch.h"
#include "framework/TControl.h"
#include "framework/TListItem.h"
#include "framework/TMenuOrigin.h"
#include "shell/ItemIdList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace framework {

class ShellListPeer;
class TShellChangeThread;
class TShellTreeView;

class TShellListView : public TWinControl, private ShownFolderWatch::Client
{
public:
    static constexpr int RowsReportedOneByOne = 32;

    explicit TShellListView(TWinControl *parent);
    ~TShellListView() override;

    // Links the tree; the two then share one folder watch.
    void setShellTreeView(TShellTreeView *tree);
    TShellTreeView *ShellTreeView() const { return tree_; }
    void setAutoNavigate(bool on) { autoNavigate_ = on; }
    bool AutoNavigate() const { return autoNavigate_; }
    // Off by default; on, a file-system folder is watched while the list shows it.
    void setAutoRefresh(bool on);
    bool AutoRefresh() const { return autoRefresh_; }
    const TShellChangeThread *changeWatch() const { return autoRefresh_ ? folderWatch_->changeThread() : nullptr; }
    const std::shared_ptr<ShownFolderWatch> &folderWatch() const { return folderWatch_; }
    // For the tree being linked: use its watch from now on.
    void shareFolderWatch(const std::shared_ptr<ShownFolderWatch> &watch);

    // The layout is complete: show the desktop.
    void loaded();

    // Shows a folder's content; a folder that cannot be read shows no rows.
    void setFolder(const shell::ItemIdList &folder);
    const shell::ItemIdList &folder() const { return rows_.folder(); }
    // Reads the folder again, keeping the selected rows, the current row and the scroll position.
    void refresh();

    // Whether a big or slow folder is still being read (the rows come when it is done), and a way
    // to wait for it.
    bool isReading() const { return rows_.isReading(); }
    bool waitForRows(int ms = -1);

    // What the user can do to rows; also reached by keys, double-clicks and the context menu.
    // A folder opens in the list (and the tree follows), others by default: the system finds
    // their program on a worker, and a failure shows in the error box when it answers.
    void openRow(int row);
    void openParent();          // nothing on the desktop
    void showRowProperties();   // of the action row
    void startRename();         // edits the action row's name in place
    void startRename(int row);
    // The row keys and menus act on: the current row if it is selected, else the first selected.
    int actionRow() const;
    // The row a context menu is for (-1: no menu), the menu being for all selected rows. With the
    // pointer on a row, that row: when it is not selected it first becomes the one selected and
    // current row. With the pointer on no row, none: the selection is cleared, as a click there
    // clears it, and no menu shows. From the keyboard, the action row.
    int menuRow(TMenuOrigin origin, int rowUnderPointer);
    void openFolder(const shell::ItemIdList &folder);
    // The context menu for every selected row (row, which renames, among them) at screenAt (screen
    // coordinates), and a key's command of it on rows (none: the list's own folder, for Paste),
    // through the panes' one rule for commands (PaneCommands.h); the list is read again after a
    // command that may have changed it. extended: the system's extended commands too.
    void showMenu(int row, TPoint screenAt, bool extended = false);
    void runItemCommand(TItemCommand command, const std::vector<int> &rows);

    ShellListRows &rows() { return rows_; }
    const ShellListRows &rows() const { return rows_; }

    TLVChangeEvent OnChange;

    // For the backend: a key while no name is being edited; false when the list leaves it to the
    // native view. The keys and their targets are the panes' input rule (PaneInput.h); the
    // commands' keys act as the context menu's command of that name does
    // (ShellListPeer::runCommand).
    bool nativeKey(TKey key, TShiftState shift);
    // For the backend: the user asks for the context menu, with the pointer at screenAt (screen
    // coordinates) over rowUnderPointer (-1: no row), or from the keyboard (the menu shows
    // beside the action row, which is scrolled into view). The target is menuRow's.
    void nativeContextMenu(TMenuOrigin origin, int rowUnderPointer, TPoint screenAt, bool extended = false);
    // Where Ctrl+V pastes: the one selected row when it is a folder; else none, the list's folder.
    std::vector<int> pasteTarget() const;
    void nativeRowDoubleClicked(int row);
    // For the backend: these rows changed (their selection or focus: ctState). Reported from a
    // task posted to the GUI thread, together with the other changes up to then (see above).
    void nativeRowsChanged(const std::vector<int> &rows, TItemChange change);
    // For the backend: an in-place edit of a row's name ended with this text.
    void nativeRename(int row, const std::string &newName);

    ShellListPeer *listPeer() const;

private:
    // The menu runs an event loop of its own, and a paste ends later: the folder may be read
    // again meanwhile, so the row to rename is found again by its key (-1: none).
    PaneCommandHost commandHost(int renameRow);
    void act(TPaneAction action);
    void openMenu(TMenuOrigin origin, int rowUnderPointer, TPoint screenAt, bool extended);
    std::vector<shell::ItemIdList> itemsOf(const std::vector<int> &rows) const;
    void followInTree(const shell::ItemIdList &folder);
    ListViewState saveState() const;
    // now: the list's state as it stands, when the caller has just saved it (it is what a choice
    // made during the read is told from); else it is saved here if the read is a re-read.
    void readFolder(const shell::ItemIdList &folder, std::shared_ptr<const ListViewState> restore,
                    std::shared_ptr<const ListViewState> now = nullptr);
    void folderShown();
    void readAboutToShow();
    void restoreState(const ListViewState &state, const RestoredSelection &found);
    void reportChange(int row, TItemChange change);
    void addPendingChange(int row, TItemChange change);
    void reportPendingChanges();
    void shownFolderChanged(const FolderChange &change) override;
    void shownFolderMoved(const shell::ItemIdList &from, const shell::ItemIdList &to, bool renamed) override;
    void refreshAfterChange(const FolderChange &change);

    ShellListRows rows_; // before the peer, which listens to it
    TShellTreeView *tree_ = nullptr;
    bool autoNavigate_ = true;
    std::shared_ptr<const ListViewState> restore_;
    // The selection when a re-read began, and the whole state when its rows came in if the user
    // chose other rows meanwhile: then that choice, not the one from before, is found again.
    std::shared_ptr<const ListViewState> atReadStart_;
    std::shared_ptr<const ListViewState> choiceDuringRead_;
    bool autoRefresh_ = false;
    std::shared_ptr<ShownFolderWatch> folderWatch_;
    bool changeBeingRead_ = false;     // a re-read for the watch's report is under way
    bool changedWhileReading_ = false; // read again once the read under way is in
    FolderChange changeWhileReading_;
    // Row changes not reported yet, in the order they came, each once; row -1 stands for every row.
    std::vector<std::pair<int, TItemChange>> pendingChanges_;
    unsigned pendingOverflow_ = 0; // kinds (bit per TItemChange) with more rows than reported one by one
    bool reportPosted_ = false;
    std::unique_ptr<PaneMenu> pendingKey_; // a key's command waiting for the disk's answer
    Lifetime lifetime_; // for the posted report
};

} // namespace framework
