/*
 * Lists a folder's items in a tree view without branches and turns keys, double clicks, the
 * context menu and name edits into shell actions. Each change of folder goes through readFolder(),
 * which stores an optional ViewState and starts the model; the model answers with folderShown(),
 * at once or later, and there the state is applied or the list scrolled to the top. Rows are
 * recognised across reads by rowKey(), since positions may shift. A rename runs from edit()
 * through commitData() to a queued renameRow(), with editing_ holding the row meanwhile.
 */
#include "framework/TShellListView.h"

#include "framework/Exception.h"
#include "framework/ShellContextMenu.h"
#include "framework/ShellListModel.h"
#include "framework/TShellTreeView.h"
#include "shell/FileOperations.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace framework {
namespace {

// A selection change that touches more rows than this (select all, a long Shift-range) is
// reported once for the whole list rather than row by row, as the list control does.
constexpr int kRowsReportedOneByOne = 32;

// Identifies a row across a re-read of its folder: its kind and its raw name.
std::string rowKey(const ShellListModel &model, int row)
{
    // One byte for the kind, then the name's raw bytes. openParent() and renameRow() build the
    // same layout by hand, so the three must change together.
    std::string key(1, static_cast<char>(model.kind(row)));
    key.append(model.rawName(row));
    return key;
}

} // namespace

TShellListView::TShellListView(QWidget *parent)
    : QTreeView(parent)
    , model_(new ShellListModel(this))
{
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true); // row heights never depend on the rows: no pass over 100k rows
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click is no edit trigger: it opens the row instead.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSortingEnabled(false); // the rows come sorted

    // The selected rows stay highlighted when the focus is elsewhere.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    // setModel() above gave the view a new selection model, so these connections must come after
    // it; a later setModel() would leave them on the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TShellListView::reportSelectionChange);
    // Both the row left and the row entered are reported, besides what the selection reports: a
    // plain click that moves from row 3 to row 5 raises four ctState events, two for each row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid())
                    reportChange(previous.row(), TItemChange::ctState);
                if (current.isValid())
                    reportChange(current.row(), TItemChange::ctState);
            });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (autoNavigate_ && index.isValid())
            dispatchEvent(this, [&] { openRow(index.row()); });
    });
    connect(model_, &ShellListModel::folderShown, this, &TShellListView::folderShown);
    // Each folder brings its own columns; widths the user set stay while the columns do.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (model_->columnCount() != fittedColumns_)
            fitColumns();
    });
    fitColumns();
}

void TShellListView::loaded()
{
    setFolder(shell::ItemIdList());
}

const shell::ItemIdList &TShellListView::folder() const
{
    return model_->folder();
}

void TShellListView::setFolder(const shell::ItemIdList &folder)
{
    readFolder(folder, std::nullopt);
}

bool TShellListView::isReading() const
{
    return model_->isReading();
}

bool TShellListView::waitForRows(int ms)
{
    return model_->waitForRead(ms);
}

void TShellListView::readFolder(const shell::ItemIdList &folder, std::optional<ViewState> restore)
{
    // Stored before the model starts, because a quick read calls folderShown() inside setFolder().
    // A plain setFolder() passes nullopt and so also drops a state still waiting for an earlier
    // read.
    restore_ = std::move(restore);
    // Forgets the row being edited, so a commit arriving after the switch renames nothing.
    editing_ = QPersistentModelIndex();
    model_->setFolder(folder); // folderShown() comes at once for a quick read
    // Asked only after setFolder(): for a read that is already over, folderShown() has removed the
    // cursor, and setting it now would leave it there.
    if (model_->isReading())
        viewport()->setCursor(Qt::BusyCursor);
}

void TShellListView::folderShown()
{
    viewport()->unsetCursor();
    std::optional<ViewState> restore = std::move(restore_);
    // Moving out of an optional leaves it engaged, so it is emptied explicitly; otherwise the next
    // folderShown() would find a used state.
    restore_.reset();
    // A state taken for another folder is dropped, and the list starts at the top.
    if (restore && restore->folder == folder())
        restoreState(*restore);
    else
        scrollToTop();
}

void TShellListView::fitColumns()
{
    for (int section = 0; section < model_->columnCount(); ++section) {
        int width = 100;
        switch (model_->columnAt(section)) {
        case ShellListModel::Column::Name: width = 220; break;
        case ShellListModel::Column::Size: width = 80; break;
        case ShellListModel::Column::Type: width = 140; break;
        case ShellListModel::Column::Modified: width = 130; break;
        }
        setColumnWidth(section, width);
    }
    // The modelReset handler compares this count, so widths are set afresh only when the number of
    // columns changes.
    fittedColumns_ = model_->columnCount();
}

// Selected and current rows are kept as keys; the current row's position is kept too, as the
// fallback when its item has disappeared.
TShellListView::ViewState TShellListView::saveState() const
{
    ViewState state;
    state.folder = folder();
    for (const QModelIndex &index : selectionModel()->selectedRows())
        state.selected.insert(rowKey(*model_, index.row()));
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        state.current = rowKey(*model_, current.row());
        state.currentRow = current.row();
    }
    state.vertical = verticalScrollBar()->value();
    state.horizontal = horizontalScrollBar()->value();
    for (int section = 0; section < model_->columnCount(); ++section)
        state.widths.push_back(columnWidth(section));
    return state;
}

// Finds the saved rows again by key. If the current item was at row 9 and is gone, and five rows
// remain, min(9, 4) makes row 4 current. Items no longer present simply drop out of the selection.
void TShellListView::restoreState(const ViewState &state)
{
    // Widths saved for a different set of columns do not fit; a state from openParent() carries
    // none, so the present widths stay.
    if (static_cast<int>(state.widths.size()) == model_->columnCount())
        for (int section = 0; section < model_->columnCount(); ++section)
            setColumnWidth(section, state.widths[static_cast<std::size_t>(section)]);
    std::vector<int> rows;
    int currentRow = -1;
    if (!state.selected.empty() || !state.current.empty()) {
        // Walking the rows upwards yields them in ascending order, which selectRows() needs to
        // join neighbours.
        for (int row = 0; row < model_->rowCount(); ++row) {
            const std::string key = rowKey(*model_, row);
            if (state.selected.count(key))
                rows.push_back(row);
            if (!state.current.empty() && key == state.current)
                currentRow = row;
        }
    }
    // When the current item is gone, the focus stays at the same height of the list.
    if (currentRow < 0 && state.currentRow >= 0 && model_->rowCount() > 0)
        currentRow = std::min(state.currentRow, model_->rowCount() - 1);
    selectRows(rows, currentRow);
    // The view lays out its rows lazily. Without this the scroll bars could still have their old
    // range and would clamp the values set below.
    executeDelayedItemsLayout();
    if (state.vertical)
        verticalScrollBar()->setValue(*state.vertical);
    else if (currentRow >= 0)
        scrollTo(model_->index(currentRow, 0));
    if (state.horizontal)
        horizontalScrollBar()->setValue(*state.horizontal);
}

void TShellListView::refresh()
{
    readFolder(folder(), saveState());
}

// Replaces the whole selection; an empty list of rows clears it. Rows should be ascending, as only
// neighbours in the list are joined: 2, 3, 4, 7 become the ranges 2 to 4 and 7 to 7. That keeps a
// large selection down to few ranges.
void TShellListView::selectRows(const std::vector<int> &rows, int current)
{
    QItemSelection selection;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.select(model_->index(rows[i], 0), model_->index(rows[end - 1], model_->columnCount() - 1));
        i = end;
    }
    // NoUpdate moves the current row without touching the selection, which the next call then sets
    // in one step.
    if (current >= 0)
        selectionModel()->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The row a command acts on: the current row if it is selected, otherwise the topmost selected
// one, or -1 when nothing is selected. The current row can be unselected, for example after
// Ctrl+click has taken it out.
int TShellListView::actionRow() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    int first = -1;
    // The ranges come in no particular order, so all are compared to find the topmost.
    for (const QItemSelectionRange &range : selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

void TShellListView::openRow(int row)
{
    // Also takes the -1 that actionRow() returns when nothing is selected.
    if (row < 0 || row >= model_->rowCount())
        return;
    // Taken before openFolder(), which makes the model read another folder and so gives the row
    // number a new meaning.
    const shell::ItemIdList item = model_->itemId(row);
    if (model_->isFolder(row))
        openFolder(item);
    else
        openWithDefaultApplication(item);
}

// Unlike setFolder(), this also moves the linked tree, so navigation inside the list goes through
// here.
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
    // child is a copy because folder() refers to the model's own folder, which readFolder()
    // replaces.
    const shell::ItemStep step = child.last();
    ViewState state;
    state.folder = child.parent();
    // The key rowKey() will give that folder's row: leaving "docs" gives its kind byte followed by
    // "docs". No scroll position is stored, so restoreState() scrolls to the row it finds.
    state.current = std::string(1, static_cast<char>(step.kind)) + std::string(step.name);
    state.selected.insert(state.current);
    readFolder(state.folder, state);
    followInTree(state.folder);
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
        showProperties(this, model_->itemId(row));
}

void TShellListView::startRename()
{
    const int row = actionRow();
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row, 0);
    setCurrentIndex(index);
    // This ends in the override of edit() below, which records the row in editing_.
    edit(index);
}

bool TShellListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool started = QTreeView::edit(index, trigger, event);
    // For a click on a selected row the base class returns true after merely starting a timer, and
    // calls edit() again when it runs out. Checking the state records the row only once an editor
    // is open.
    if (started && state() == QAbstractItemView::EditingState)
        editing_ = QPersistentModelIndex(index);
    return started;
}

void TShellListView::commitData(QWidget *editor)
{
    // The model takes no names: renaming is the shell's job, on the item's original bytes.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // With editing_ already cleared, a second commit from the same editor stops here.
    if (!line || !editing_.isValid())
        return;
    // A persistent index follows its row if rows move before the queued call runs, and turns
    // invalid if the model is reset.
    const QPersistentModelIndex index = editing_;
    const QString text = line->text();
    editing_ = QPersistentModelIndex();
    // Renamed once the editor has closed, so that an error box never opens over a live editor
    // (its focus loss would commit a second time).
    QMetaObject::invokeMethod(
        this, [this, index, text] { renameRow(index, text); }, Qt::QueuedConnection);
}

// Runs from the event loop after commitData(). On success the folder is read again with a state
// pointing at the new name; on failure the exception leaves before that, and the list keeps its
// rows.
void TShellListView::renameRow(const QPersistentModelIndex &index, const QString &newName)
{
    if (!index.isValid())
        return; // the folder changed meanwhile
    const int row = index.row();
    const QString oldName = model_->displayName(row);
    // An unchanged text keeps the name, also where the shown text replaced bytes that are not
    // UTF-8; an emptied one gives up the edit.
    if (newName == oldName || newName.isEmpty())
        return;
    dispatchEvent(this, [&] {
        const std::string newBytes = newName.toStdString();
        const shell::OperationResult result = shell::FileOperations::rename(model_->itemId(row), newBytes);
        if (!result.ok)
            throw Exception(result.error.empty() ? "Cannot rename \"" + oldName.toStdString() + "\"" : result.error);
        // The renamed row takes its new place in the order and stays the selected one.
        ViewState state = saveState();
        // The new key replaces the old one, since no row will carry the old name after the read.
        state.current = std::string(1, static_cast<char>(shell::ItemKind::FileSystem)) + newBytes;
        state.selected = {state.current};
        // Switches off the fallback by position: if the new name is not found, no unrelated row
        // becomes current in its place.
        state.currentRow = -1;
        // Without a saved position restoreState() scrolls to the renamed row, which may have
        // sorted far from where it was.
        state.vertical.reset();
        readFolder(folder(), state);
        // While the read is still running the current index cannot be taken for the renamed row.
        if (!isReading() && currentIndex().isValid())
            reportChange(currentIndex().row(), TItemChange::ctText);
    });
}

void TShellListView::keyPressEvent(QKeyEvent *event)
{
    // While a name is being edited, Enter, Backspace and F5 must not navigate or re-read the
    // folder.
    if (state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt+Enter shows the properties whether or not autoNavigate_ is set; plain Enter needs
        // it. The key is accepted in either case and never reaches QTreeView.
        if (event->modifiers() & Qt::AltModifier)
            dispatchEvent(this, [&] { showRowProperties(); });
        else if (autoNavigate_)
            dispatchEvent(this, [&] { openRow(actionRow()); });
        event->accept();
        return;
    case Qt::Key_Backspace:
        if (autoNavigate_)
            dispatchEvent(this, [&] { openParent(); });
        event->accept();
        return;
    case Qt::Key_F5:
        dispatchEvent(this, [&] { refresh(); });
        event->accept();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void TShellListView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    const int row = actionRow();
    if (row < 0)
        return; // nothing selected: no menu
    const QModelIndex index = model_->index(row, 0);
    // A menu opened by the keyboard has no useful pointer position, so it appears at the centre of
    // the row's name cell.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(visualRect(index).center());
    const shell::ItemIdList item = model_->itemId(row);
    ShellMenuHost host;
    // The menu calls back into the view for what only the view can do. The persistent index keeps
    // a rename from landing on another row if the model was reset before the callback runs.
    host.startRename = [this, target = QPersistentModelIndex(index)] {
        if (target.isValid()) {
            setCurrentIndex(target);
            edit(target);
        }
    };
    host.refresh = [this] { refresh(); };
    host.openFolder = [this](const shell::ItemIdList &folder) { openFolder(folder); };
    dispatchEvent(this, [&] { ShellContextMenu::popup(this, item, at, host); });
}

// Gathers the distinct rows first and reports afterwards, so a large change sends one event for
// the list and no single rows before it.
void TShellListView::reportSelectionChange(const QItemSelection &selected, const QItemSelection &deselected)
{
    std::vector<int> rows;
    bool many = false;
    for (const QItemSelection *part : {&selected, &deselected}) {
        for (const QItemSelectionRange &range : *part) {
            for (int row = range.top(); row <= range.bottom() && !many; ++row) {
                if (std::find(rows.begin(), rows.end(), row) == rows.end())
                    rows.push_back(row);
                // Becomes true at the 33rd distinct row, which ends the row loops: selecting
                // 100,000 rows looks at 33, while a change of exactly 32 is still reported row by
                // row. This also keeps the linear search above short.
                many = static_cast<int>(rows.size()) > kRowsReportedOneByOne;
            }
        }
    }
    if (many) {
        reportChange(-1, TItemChange::ctState);
        return;
    }
    for (int row : rows)
        reportChange(row, TItemChange::ctState);
}

// Row -1 stands for the whole list and reaches the handler as a null Item, so handlers must test
// the pointer before asking for an index.
void TShellListView::reportChange(int row, TItemChange change)
{
    if (!OnChange)
        return;
    TListItem item(row);
    dispatchEvent(this, [&] { OnChange(this, row >= 0 ? &item : nullptr, change); });
}

} // namespace framework
