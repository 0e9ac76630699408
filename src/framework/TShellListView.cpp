#include "framework/TShellListView.h"

#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/Peers.h"
#include "framework/TApplication.h"
#include "framework/TShellTreeView.h"
#include "framework/TaskRunner.h"
#include "shell/DefaultApplication.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/VisibleControls.h"

#include <algorithm>
#include <utility>

namespace framework {

TShellListView::TShellListView(TWinControl *parent)
    : TWinControl(parent)
    , folderWatch_(std::make_shared<ShownFolderWatch>())
{
    folderWatch_->attach(this, autoRefresh_);
    setTabStop(true);
    setColor(clWindow);
    rows_.onFolderShown = [this] { folderShown(); };
    rows_.onAboutToShowRead = [this] { readAboutToShow(); };
    rows_.onRowsRearranging = [this](const std::function<void()> &apply) {
        const ListViewState state = saveState();
        apply();
        restoreState(state, restoreSelection(state, rows_.rowCount(),
                                             [this](int row, std::string &out) { out = rows_.key(row); }));
    };
    attachPeer(backend::createShellListPeer(*this));
}

TShellListView::~TShellListView()
{
    lifetime_.renew(); // the posted report finds nobody
    folderWatch_->detach(this); // no report reaches the list from here on
    rows_.onFolderShown = nullptr;
    rows_.onAboutToShowRead = nullptr;
    rows_.onRowsRearranging = nullptr;
    destroyPeer();
    rows_.setListener(nullptr);
}

ShellListPeer *TShellListView::listPeer() const
{
    return static_cast<ShellListPeer *>(peer());
}

void TShellListView::setShellTreeView(TShellTreeView *tree)
{
    tree_ = tree;
    if (tree_)
        tree_->shareFolderWatch(folderWatch_);
}

void TShellListView::shareFolderWatch(const std::shared_ptr<ShownFolderWatch> &watch)
{
    if (!watch || watch == folderWatch_)
        return;
    const bool showing = folderWatch_->isShowing();
    folderWatch_->detach(this);
    folderWatch_ = watch;
    folderWatch_->attach(this, autoRefresh_);
    if (showing)
        folderWatch_->show(folder());
}

void TShellListView::loaded()
{
    setFolder(shell::ItemIdList());
}

void TShellListView::setFolder(const shell::ItemIdList &folder)
{
    readFolder(folder, nullptr);
}

bool TShellListView::waitForRows(int ms)
{
    return rows_.waitForRead(ms);
}

void TShellListView::readFolder(const shell::ItemIdList &folder, std::shared_ptr<const ListViewState> restore,
                                std::shared_ptr<const ListViewState> now)
{
    folderWatch_->show(folder); // before the read: no change after it is missed
    restore_ = restore;
    choiceDuringRead_.reset();
    atReadStart_.reset();
    if (restore && restore->folder == this->folder())
        atReadStart_ = now ? std::move(now) : std::make_shared<const ListViewState>(saveState());
    // folderShown() comes at once for a quick read; a slow watch set-up is waited for on the
    // reading thread, so that the read misses no change.
    rows_.setFolder(folder, std::move(restore), folderWatch_->waitUntilWatching());
    if (rows_.isReading())
        listPeer()->setReading(true);
}

// Runs while the old rows are still there to be saved. Only the selected keys and the current key
// are compared, so scrolling alone does not count as a new choice.
void TShellListView::readAboutToShow()
{
    if (!atReadStart_ || atReadStart_->folder != folder())
        return;
    auto now = std::make_shared<ListViewState>(saveState());
    if (now->selected != atReadStart_->selected || now->current != atReadStart_->current)
        choiceDuringRead_ = std::move(now);
}

void TShellListView::folderShown()
{
    listPeer()->setReading(false);
    std::shared_ptr<const ListViewState> restore = std::move(restore_);
    restore_.reset();
    atReadStart_.reset();
    std::shared_ptr<const ListViewState> choice = std::move(choiceDuringRead_);
    choiceDuringRead_.reset();
    if (choice && choice->folder == folder()) {
        // Rare (a click while a re-read runs), so the window may find the rows itself.
        const RestoredSelection found = restoreSelection(
            *choice, rows_.rowCount(), [this](int row, std::string &out) { out = rows_.key(row); });
        restoreState(*choice, found);
    } else if (restore && restore->folder == folder())
        restoreState(*restore, rows_.restored());
    else
        listPeer()->scrollToTop();
    if (changedWhileReading_) {
        changedWhileReading_ = false;
        refreshAfterChange(std::exchange(changeWhileReading_, FolderChange{}));
        return;
    }
    if (changeBeingRead_) {
        changeBeingRead_ = false;
        folderWatch_->dealtWith(this); // the watch may report the next burst
    }
}

void TShellListView::setAutoRefresh(bool on)
{
    if (autoRefresh_ == on)
        return;
    autoRefresh_ = on;
    changedWhileReading_ = false;
    changeBeingRead_ = false;
    folderWatch_->setWantsReports(this, on);
}

void TShellListView::shownFolderChanged(const FolderChange &change)
{
    if (!(folderWatch_->folder() == folder())) {
        folderWatch_->dealtWith(this); // the list shows another folder by now
        return;
    }
    if (rows_.isReading()) {
        if (!changedWhileReading_)
            changeWhileReading_ = FolderChange{};
        changedWhileReading_ = true;
        changeWhileReading_.renames.insert(changeWhileReading_.renames.end(), change.renames.begin(), change.renames.end());
        return;
    }
    runGuarded([&] { refreshAfterChange(change); });
}

void TShellListView::refreshAfterChange(const FolderChange &change)
{
    // Rows that took a new name keep their selection: their keys are the new names' now (a
    // file-system item's key in its folder is its name, on both systems).
    auto now = std::make_shared<ListViewState>(saveState());
    auto restore = std::make_shared<ListViewState>(*now);
    for (const auto &[oldName, newName] : change.renames) {
        for (const int row : listPeer()->selectedRows()) {
            if (rows_.listing().key(rows_.entry(row)) != oldName)
                continue;
            const std::string oldKey = rows_.key(row);
            const std::string newKey = listRowKey(rows_.kind(row), newName);
            if (restore->selected.erase(oldKey))
                restore->selected.insert(newKey);
            if (restore->current == oldKey)
                restore->current = newKey;
        }
    }
    changeBeingRead_ = true;
    readFolder(folder(), std::move(restore), std::move(now));
}

void TShellListView::shownFolderMoved(const shell::ItemIdList &from, const shell::ItemIdList &to, bool renamed)
{
    if (!(folder() == from))
        return;
    changedWhileReading_ = false;
    changeBeingRead_ = false;
    runGuarded([&] {
        if (renamed) {
            // The same items under the folder's new name: the selection and scroll stay.
            auto state = std::make_shared<ListViewState>(saveState());
            state->folder = to;
            readFolder(to, std::move(state));
        } else {
            readFolder(to, nullptr);
        }
    });
}

ListViewState TShellListView::saveState() const
{
    ListViewState state;
    state.folder = folder();
    for (const int row : listPeer()->selectedRows())
        state.selected.insert(rows_.key(row));
    const int current = listPeer()->currentRow();
    // The peer may have no current row; then the key stays empty and the row number keeps its
    // default.
    if (current >= 0 && current < rows_.rowCount()) {
        state.current = rows_.key(current);
        state.currentRow = current;
    }
    state.scroll = listPeer()->scrollPosition();
    state.widths = listPeer()->columnWidths();
    return state;
}

// Parts the state does not carry are left as they are: the one from openParent() has no widths or
// scroll position. The scroll position is set after the selection so that it has the last word.
void TShellListView::restoreState(const ListViewState &state, const RestoredSelection &found)
{
    if (!state.widths.empty())
        listPeer()->setColumnWidths(state.widths);
    listPeer()->setSelection(found.rows, found.current);
    if (state.scroll)
        listPeer()->setScrollPosition(*state.scroll);
}

void TShellListView::refresh()
{
    // One save serves both: the state to come back to is the one the read starts from.
    auto now = std::make_shared<const ListViewState>(saveState());
    readFolder(folder(), now, now);
}

// The binary search relies on the peer giving the selected rows in ascending order. With rows 2, 5
// and 9 selected, current row 5 gives 5, current row 7 gives 2; with none selected the result is
// -1.
int TShellListView::actionRow() const
{
    const std::vector<int> selected = listPeer()->selectedRows();
    const int current = listPeer()->currentRow();
    if (current >= 0 && std::binary_search(selected.begin(), selected.end(), current))
        return current;
    return selected.empty() ? -1 : selected.front();
}

int TShellListView::menuRow(TMenuOrigin origin, int rowUnderPointer)
{
    if (origin == TMenuOrigin::Keyboard)
        return actionRow();
    if (rowUnderPointer < 0 || rowUnderPointer >= rows_.rowCount()) {
        // As a click there does: some views leave the selection to the pane on a right press.
        if (!listPeer()->selectedRows().empty())
            listPeer()->setSelection({}, listPeer()->currentRow());
        return -1;
    }
    const std::vector<int> selected = listPeer()->selectedRows();
    if (!std::binary_search(selected.begin(), selected.end(), rowUnderPointer))
        listPeer()->setSelection({rowUnderPointer}, rowUnderPointer);
    return rowUnderPointer;
}

void TShellListView::openRow(int row)
{
    if (row < 0 || row >= rows_.rowCount())
        return;
    const shell::ItemIdList item = rows_.itemId(row);
    if (rows_.isFolder(row)) {
        openFolder(item);
        return;
    }
    // Which program opens the item is the system's to find, and it reads the item for it (on
    // Windows its type and attributes), which may wait on a disk that hangs: a worker asks, and
    // a failure shows in the error box when the answer comes, while the list still stands.
    static TaskRunner openers(2); // one stuck on a hung share does not hold up the next
    openers.post([item, token = lifetime_.token()] {
        std::string error;
        try {
            error = shell::openWithDefaultApplication(item);
        } catch (const std::exception &raised) {
            error = raised.what();
        }
        if (error.empty())
            return;
        answerOnGuiThread(token, [error = std::move(error)] {
            if (TApplication *application = TApplication::instance())
                application->showErrorBox(error);
        });
    });
}

PaneCommandHost TShellListView::commandHost(int renameRow)
{
    PaneCommandHost host;
    if (renameRow >= 0) {
        host.startRename = [this, folder = folder(), key = rows_.key(renameRow)] {
            if (!(this->folder() == folder))
                return;
            const int now = rows_.rowOfKey(key);
            if (now >= 0)
                startRename(now);
        };
    }
    host.refresh = [this] { refresh(); };
    host.openFolder = [this](const shell::ItemIdList &folder) { openFolder(folder); };
    return host;
}

void TShellListView::showMenu(int row, TPoint screenAt, bool extended)
{
    if (row < 0 || row >= rows_.rowCount())
        return;
    PaneCommandTarget target;
    for (const int selected : listPeer()->selectedRows())
        target.items.push_back(rows_.itemId(selected));
    if (target.items.empty())
        return;
    target.firstIsFolder = rows_.isFolder(listPeer()->selectedRows().front());
    showPaneMenu(*this, std::move(target), commandHost(row), screenAt, extended);
}

void TShellListView::runItemCommand(TItemCommand command, const std::vector<int> &rows)
{
    PaneCommandTarget target;
    for (const int row : rows)
        target.items.push_back(rows_.itemId(row));
    if (target.items.empty()) {
        target.items.push_back(folder());
        target.firstIsFolder = true;
    } else {
        target.firstIsFolder = rows_.isFolder(rows.front());
    }
    runPaneKey(*this, commandRoleOf(command), std::move(target), commandHost(rows.empty() ? -1 : rows.front()),
               pendingKey_);
}

void TShellListView::openFolder(const shell::ItemIdList &folder)
{
    setFolder(folder);
    followInTree(folder);
}

void TShellListView::openParent()
{
    if (folder().isDesktop())
        return;
    // Back in the parent, the folder just left is where the user goes on from.
    const shell::ItemIdList child = folder();
    const shell::ItemStep step = child.last();
    auto state = std::make_shared<ListViewState>();
    state->folder = child.parent();
    state->current = listRowKey(step.kind, shell::Namespace::entryKey(child));
    state->selected.insert(state->current);
    // Copied first, because state is moved into the read and the tree needs the folder afterwards.
    const shell::ItemIdList parent = state->folder;
    readFolder(parent, std::move(state));
    followInTree(parent);
}

// Does not loop: followList() selects the node without setting the list's folder again, and does
// nothing while the tree itself is navigating.
void TShellListView::followInTree(const shell::ItemIdList &folder)
{
    if (tree_)
        tree_->followList(folder);
}

void TShellListView::showRowProperties()
{
    const int row = actionRow();
    if (row >= 0)
        listPeer()->showProperties(row);
}

void TShellListView::startRename()
{
    startRename(actionRow());
}

void TShellListView::startRename(int row)
{
    if (!rows_.canRename(row))
        return;
    // Makes the edited row the only selected one, so that it is also the action row.
    listPeer()->setSelection({row}, row);
    listPeer()->editName(row);
}

void TShellListView::nativeRename(int row, const std::string &newName)
{
    if (row < 0 || row >= rows_.rowCount())
        return; // the folder changed meanwhile
    // An unchanged text keeps the name, also where the shown text replaced bytes that are not
    // UTF-8; an emptied one gives up the edit.
    const std::string oldName = rows_.displayName(row);
    if (newName == oldName || newName.empty())
        return;
    dispatchEvent(this, [&] {
        // An escape the user left in place stands for the character it shows.
        const shell::OperationResult result
            = shell::FileOperations::rename(rows_.itemId(row), shell::fromShownName(newName));
        if (!result.ok)
            throw Exception(result.error.empty() ? "Cannot rename \"" + oldName + "\"" : result.error);
        // The renamed row takes its new place in the order and stays the selected one.
        auto state = std::make_shared<ListViewState>(saveState());
        state->current = listRowKey(result.newItem.last().kind, shell::Namespace::entryKey(result.newItem));
        state->selected = {state->current};
        state->currentRow = -1;
        state->scroll.reset();
        readFolder(folder(), std::move(state));
        if (!isReading()) {
            const int current = listPeer()->currentRow();
            if (current >= 0)
                reportChange(current, TItemChange::ctText);
        }
    });
}

bool TShellListView::nativeKey(TKey key, TShiftState shift)
{
    const PaneKeyRule rule = paneKeyRule(TPaneKind::List, key, shift, autoNavigate_);
    if (rule.taken)
        dispatchEvent(this, [&] { act(rule.action); });
    return rule.taken;
}

std::vector<shell::ItemIdList> TShellListView::itemsOf(const std::vector<int> &rows) const
{
    std::vector<shell::ItemIdList> items;
    items.reserve(rows.size());
    for (const int row : rows)
        items.push_back(rows_.itemId(row));
    return items;
}

void TShellListView::act(TPaneAction action)
{
    const auto watched = [&](std::vector<shell::ItemIdList> items, TPoint at = {}) {
        return paneActionWatched(PaneActionSeen{this, action, std::move(items), at});
    };
    const int row = actionRow();
    switch (action) {
    case TPaneAction::None:
        return;
    case TPaneAction::Open:
        if (row >= 0 && !watched(itemsOf({row})))
            openRow(row);
        return;
    case TPaneAction::OpenParent:
        if (!watched({folder()}))
            openParent();
        return;
    case TPaneAction::Refresh:
        if (!watched({folder()}))
            refresh();
        return;
    case TPaneAction::Rename:
        if (row >= 0 && !watched(itemsOf({row})))
            startRename(row);
        return;
    case TPaneAction::Properties:
        if (row >= 0 && !watched(itemsOf({row})))
            listPeer()->showProperties(row);
        return;
    case TPaneAction::Paste: {
        const std::vector<int> into = pasteTarget();
        if (!watched(into.empty() ? std::vector<shell::ItemIdList>{folder()} : itemsOf(into)))
            listPeer()->runCommand(TItemCommand::Paste, into);
        return;
    }
    case TPaneAction::Copy:
    case TPaneAction::Cut:
    case TPaneAction::MoveToTrash:
        // With no row selected the key is taken all the same: the native view would put the
        // current row's name on the clipboard as text in place of the files copied before.
        if (const std::vector<int> rows = listPeer()->selectedRows(); !rows.empty() && !watched(itemsOf(rows)))
            listPeer()->runCommand(itemCommandOf(action), rows);
        return;
    case TPaneAction::Menu:
        openMenu(TMenuOrigin::Keyboard, -1, {}, false);
        return;
    }
}

void TShellListView::nativeContextMenu(TMenuOrigin origin, int rowUnderPointer, TPoint screenAt, bool extended)
{
    dispatchEvent(this, [&] { openMenu(origin, rowUnderPointer, screenAt, extended); });
}

void TShellListView::openMenu(TMenuOrigin origin, int rowUnderPointer, TPoint screenAt, bool extended)
{
    const int row = menuRow(origin, rowUnderPointer);
    if (row < 0)
        return; // nothing selected: no menu
    if (origin == TMenuOrigin::Keyboard)
        screenAt = keyboardMenuPoint(listPeer()->rowOnScreen(row));
    if (!paneActionWatched(PaneActionSeen{this, TPaneAction::Menu, itemsOf(listPeer()->selectedRows()), screenAt}))
        showMenu(row, screenAt, extended);
}

std::vector<int> TShellListView::pasteTarget() const
{
    const std::vector<int> selected = listPeer()->selectedRows();
    if (selected.size() == 1 && rows_.isFolder(selected.front()))
        return selected;
    return {};
}

void TShellListView::nativeRowDoubleClicked(int row)
{
    if (!autoNavigate_ || row < 0 || row >= rows_.rowCount())
        return;
    dispatchEvent(this, [&] {
        if (!paneActionWatched(PaneActionSeen{this, TPaneAction::Open, itemsOf({row}), {}}))
            openRow(row);
    });
}

void TShellListView::nativeRowsChanged(const std::vector<int> &rows, TItemChange change)
{
    TApplication *application = Application();
    if (!HandleAllocated() || !application) {
        // No native view is handling input yet: the change is the caller's, reported at once.
        if (static_cast<int>(rows.size()) > RowsReportedOneByOne) {
            reportChange(-1, change);
            return;
        }
        for (const int row : rows)
            reportChange(row, change);
        return;
    }
    if (static_cast<int>(rows.size()) > RowsReportedOneByOne) {
        addPendingChange(-1, change);
    } else {
        for (const int row : rows)
            addPendingChange(row, change);
    }
    if (reportPosted_ || pendingChanges_.empty())
        return;
    reportPosted_ = true;
    answerOnGuiThread(lifetime_.token(), [this] { reportPendingChanges(); });
}

void TShellListView::addPendingChange(int row, TItemChange change)
{
    const auto entry = std::make_pair(row, change);
    if (std::find(pendingChanges_.begin(), pendingChanges_.end(), entry) != pendingChanges_.end())
        return;
    const unsigned kind = 1u << static_cast<unsigned>(change);
    if (row >= 0 && (pendingOverflow_ & kind))
        return; // every row is reported already
    const auto sameKind = [&](const auto &pending) { return pending.second == change && pending.first >= 0; };
    if (row >= 0 && std::count_if(pendingChanges_.begin(), pendingChanges_.end(), sameKind) >= RowsReportedOneByOne) {
        // Bounded by the report's own limit: a view that tells of every row one by one (select
        // all on a big folder) costs a comparison per row, not a report per row.
        std::erase_if(pendingChanges_, sameKind);
        pendingOverflow_ |= kind;
        addPendingChange(-1, change);
        return;
    }
    pendingChanges_.push_back(entry);
}

void TShellListView::reportPendingChanges()
{
    reportPosted_ = false;
    pendingOverflow_ = 0;
    const std::vector<std::pair<int, TItemChange>> changes = std::exchange(pendingChanges_, {});
    for (const auto &[row, change] : changes) {
        // A row the list no longer has (another folder came meanwhile) is not handed out.
        if (row < rows_.rowCount())
            reportChange(row, change);
    }
}

// The item lives only for this call, so a handler must not keep the pointer.
void TShellListView::reportChange(int row, TItemChange change)
{
    if (!OnChange)
        return;
    TListItem item(row);
    dispatchEvent(this, [&] { OnChange(this, row >= 0 ? &item : nullptr, change); });
}

} // namespace framework
