#include "framework/TShellListView.h"

#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/Peers.h"
#include "framework/TApplication.h"
#include "framework/TShellChangeThread.h"
#include "framework/TShellTreeView.h"
#include "shell/DefaultApplication.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/VisibleControls.h"

#include <algorithm>
#include <utility>

namespace framework {

TShellListView::TShellListView(TWinControl *parent)
    : TWinControl(parent)
{
    setTabStop(true);
    setColor(clWindow);
    rows_.onFolderShown = [this] { folderShown(); };
    rows_.onAboutToShowRead = [this] { readAboutToShow(); };
    attachPeer(backend::createShellListPeer(*this));
}

TShellListView::~TShellListView()
{
    *alive_ = false;
    watch_.reset(); // joins its thread before anything it reports to goes
    rows_.onFolderShown = nullptr;
    rows_.onAboutToShowRead = nullptr;
    destroyPeer();
    rows_.setListener(nullptr);
}

ShellListPeer *TShellListView::listPeer() const
{
    return static_cast<ShellListPeer *>(peer());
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
    if (autoRefresh_ && !(folder == watchedFolder_ && watch_))
        watchFolder(folder); // before the read: no change after it is missed
    restore_ = restore;
    choiceDuringRead_.reset();
    atReadStart_.reset();
    if (restore && restore->folder == this->folder())
        atReadStart_ = now ? std::move(now) : std::make_shared<const ListViewState>(saveState());
    rows_.setFolder(folder, std::move(restore)); // folderShown() comes at once for a quick read
    if (rows_.isReading())
        listPeer()->setReading(true);
}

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
        refresh();
        return;
    }
    if (watch_)
        watch_->changeHandled(); // the watch may report the next burst
}

void TShellListView::setAutoRefresh(bool on)
{
    if (autoRefresh_ == on)
        return;
    autoRefresh_ = on;
    if (on) {
        watchFolder(folder());
    } else {
        ++watchGeneration_;
        watch_.reset();
    }
}

void TShellListView::watchFolder(const shell::ItemIdList &folder)
{
    const std::uint64_t generation = ++watchGeneration_;
    watch_.reset();
    changedWhileReading_ = false;
    watchedFolder_ = folder;
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder);
    if (!path)
        return; // a virtual folder: nothing to watch
    watch_ = std::make_unique<TShellChangeThread>(*path, [this, generation] { watchedFolderChanged(generation); });
}

void TShellListView::watchedFolderChanged(std::uint64_t generation)
{
    if (generation != watchGeneration_ || !watch_)
        return;
    if (rows_.isReading()) {
        changedWhileReading_ = true;
        return;
    }
    runGuarded([this] { refresh(); });
}

ListViewState TShellListView::saveState() const
{
    ListViewState state;
    state.folder = folder();
    for (const int row : listPeer()->selectedRows())
        state.selected.insert(rows_.key(row));
    const int current = listPeer()->currentRow();
    if (current >= 0 && current < rows_.rowCount()) {
        state.current = rows_.key(current);
        state.currentRow = current;
    }
    state.scroll = listPeer()->scrollPosition();
    state.widths = listPeer()->columnWidths();
    return state;
}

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
    if (origin == TMenuOrigin::Keyboard || rowUnderPointer < 0 || rowUnderPointer >= rows_.rowCount())
        return actionRow();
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
    if (const std::string error = shell::openWithDefaultApplication(item); !error.empty())
        throw Exception(error);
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
    const shell::ItemIdList parent = state->folder;
    readFolder(parent, std::move(state));
    followInTree(parent);
}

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
    switch (key) {
    case TKey::Enter:
        if (shift.Alt)
            dispatchEvent(this, [&] { showRowProperties(); });
        else if (autoNavigate_)
            dispatchEvent(this, [&] { openRow(actionRow()); });
        return true;
    case TKey::Backspace:
        if (autoNavigate_)
            dispatchEvent(this, [&] { openParent(); });
        return true;
    case TKey::F5:
        dispatchEvent(this, [&] { refresh(); });
        return true;
    case TKey::F2:
        dispatchEvent(this, [&] { startRename(); });
        return true;
    default:
        return false;
    }
}

void TShellListView::nativeRowDoubleClicked(int row)
{
    if (autoNavigate_ && row >= 0)
        dispatchEvent(this, [&] { openRow(row); });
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
    application->post([this, alive = alive_] {
        if (*alive)
            reportPendingChanges();
    });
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

void TShellListView::reportChange(int row, TItemChange change)
{
    if (!OnChange)
        return;
    TListItem item(row);
    dispatchEvent(this, [&] { OnChange(this, row >= 0 ? &item : nullptr, change); });
}

} // namespace framework
