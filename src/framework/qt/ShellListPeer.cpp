#include "framework/qt/ShellListPeer.h"

#include "framework/ColumnWidths.h"
#include "framework/Events.h"
#include "framework/TShellListView.h"
#include "framework/qt/ColumnsHeader.h"
#include "framework/qt/DesktopCommands.h"
#include "framework/qt/Keys.h"
#include "framework/qt/NameEditorDelegate.h"
#include "framework/qt/ShellListModel.h"
#include "framework/qt/Text.h"
#include "framework/qt/ValueTypes.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace framework::qt {
namespace {

// The rows a selection covers, ascending, each once.
std::vector<int> rowsOf(const QItemSelection &selection, std::vector<int> rows = {})
{
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// A report view: one row per item, the name column first. It is a table, not a tree without
// branches, because a tree keeps some 40 bytes of layout per row and walks every row after each
// new folder, which froze the window for a tenth of a second at a million rows; a table's rows
// are a flat array of heights, all the same here.
class ListWidget : public QTableView
{
public:
    ListWidget(TShellListView &list, ShellListModel &model, QWidget *parent)
        : QTableView(parent)
        , list_(list)
        , model_(model)
    {
        setHorizontalHeader(new ColumnsHeader(this)); // before the model, which it measures
        setModel(&model);
        setItemDelegate(new NameEditorDelegate(this));
        setShowGrid(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setTabKeyNavigation(false); // Tab leaves the list, as it leaves every other control
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem); // the scroll position is a row
        setSortingEnabled(false); // the rows come sorted

        QHeaderView *rowsHeader = verticalHeader();
        rowsHeader->hide();
        rowsHeader->setSectionResizeMode(QHeaderView::Fixed); // never measures a row
        rowsHeader->setMinimumSectionSize(1);
        rowsHeader->setDefaultSectionSize(uniformRowHeight());
        QHeaderView *columns = horizontalHeader();
        columns->setStretchLastSection(true);
        columns->setSectionsMovable(false);

        // The selected rows stay highlighted when the focus is elsewhere.
        QPalette colours = palette();
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         colours.color(QPalette::Active, QPalette::HighlightedText));
        setPalette(colours);

        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection &selected, const QItemSelection &deselected) {
                    const std::vector<int> rows = rowsOf(deselected, rowsOf(selected));
                    if (!rows.empty())
                        list_.nativeRowsChanged(rows, TItemChange::ctState);
                });
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current, const QModelIndex &previous) {
                    std::vector<int> rows;
                    if (previous.isValid())
                        rows.push_back(previous.row());
                    if (current.isValid())
                        rows.push_back(current.row());
                    if (!rows.empty())
                        list_.nativeRowsChanged(rows, TItemChange::ctState);
                });
        connect(this, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &index) { list_.nativeRowDoubleClicked(index.isValid() ? index.row() : -1); });
        // A folder that cannot be read says why, in one line where its rows would be.
        unreadableNote_ = new QLabel(viewport());
        unreadableNote_->setObjectName(QStringLiteral("unreadableNote"));
        unreadableNote_->setTextFormat(Qt::PlainText);
        unreadableNote_->setContentsMargins(6, 4, 6, 4);
        unreadableNote_->hide();
        connect(&model, &QAbstractItemModel::modelReset, this, [this] {
            const std::string text = list_.rows().unreadableText();
            unreadableNote_->setText(fromText8(text));
            unreadableNote_->adjustSize();
            unreadableNote_->setVisible(!text.empty());
            // A screen reader hears it with the list: the label is no child it knows of.
            setAccessibleDescription(unreadableNote_->text());
        });
        // Each folder brings its own columns; a width the user gave a column stays with its
        // title in every folder.
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { noteShownWidths(); });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { fitColumns(); });
        fitColumns();
    }

    void layoutNow()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (state() != QAbstractItemView::EditingState && list_.nativeKey(keyOf(*event), shiftOf(*event))) {
            event->accept();
            return;
        }
        if (state() != QAbstractItemView::EditingState && event->matches(QKeySequence::Copy)) {
            // The view's own copy (Ctrl+Insert) would put a row's name on the clipboard as text,
            // in place of files copied before.
            event->accept();
            return;
        }
        if (state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier
            && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            // The rows have no cells to walk along: the arrows scroll the columns into view.
            QScrollBar *bar = horizontalScrollBar();
            bar->setValue(bar->value() + (event->key() == Qt::Key_Left ? -1 : 1) * bar->singleStep());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    // A row is one item: wherever it is pointed at or moved to, the item is its name cell. So the
    // current index never leaves the name column, the one that renames and that a screen reader
    // reads out, and Home and End go to the first and last row.
    QModelIndex indexAt(const QPoint &point) const override
    {
        const QModelIndex cell = QTableView::indexAt(point);
        return cell.isValid() ? cell.siblingAtColumn(0) : cell;
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        switch (action) {
        case MoveHome:
        case MoveEnd:
            modifiers |= Qt::ControlModifier;
            break;
        case MoveLeft:
        case MoveRight:
            return currentIndex();
        default:
            break;
        }
        const QModelIndex next = QTableView::moveCursor(action, modifiers);
        return next.isValid() ? next.siblingAtColumn(0) : next;
    }

    void changeEvent(QEvent *event) override
    {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            verticalHeader()->setDefaultSectionSize(uniformRowHeight());
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        event->accept();
        if (event->reason() == QContextMenuEvent::Mouse)
            list_.nativeContextMenu(TMenuOrigin::Pointer, indexAt(event->pos()).row(),
                                    TPoint{event->globalPos().x(), event->globalPos().y()});
        else
            list_.nativeKey(TKey::Menu, {}); // the Menu key, as the platform reports it
    }

public:
    TRect rowOnScreen(int row)
    {
        const QModelIndex index = model_.index(row, 0);
        if (!index.isValid())
            return {};
        scrollTo(index);
        const QRect cell = visualRect(index);
        const QPoint topLeft = viewport()->mapToGlobal(cell.topLeft());
        return {topLeft.x(), topLeft.y(), cell.width(), cell.height()};
    }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid() && !list_.rows().canRename(index.row()))
            return false;
        // A click renames only on the name itself, not on the row's other columns.
        if (trigger == QAbstractItemView::SelectedClicked && event
            && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)
            && columnAt(static_cast<QMouseEvent *>(event)->position().toPoint().x()) != 0)
            return false;
        const bool started = QTableView::edit(index, trigger, event);
        if (started && state() == QAbstractItemView::EditingState)
            editing_ = QPersistentModelIndex(index);
        return started;
    }

    void commitData(QWidget *editor) override
    {
        // The model takes no names: the list renames through the shell, on the item's own bytes.
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line || !editing_.isValid())
            return;
        const QPersistentModelIndex index = editing_;
        const std::string text = toUtf8(line->text());
        editing_ = QPersistentModelIndex();
        // Renamed once the editor has closed, so that an error box never opens over a live editor
        // (its focus loss would commit a second time).
        QMetaObject::invokeMethod(
            this,
            [this, index, text] {
                if (index.isValid()) // else the folder changed meanwhile
                    list_.nativeRename(index.row(), text);
            },
            Qt::QueuedConnection);
    }

private:
    // Every row is as high as one with an icon and a line of text, worked out from the style and
    // the font alone: no row is asked, so a new folder costs no icon or type look-up for it.
    int uniformRowHeight() const
    {
        QStyleOptionViewItem option;
        option.initFrom(this);
        option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        option.text = QStringLiteral("Xy");
        const int iconSide = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        option.decorationSize = QSize(iconSide, iconSide);
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    }

    void noteShownWidths()
    {
        std::vector<int> shown;
        for (int section = 0; section < horizontalHeader()->count(); ++section)
            shown.push_back(columnWidth(section));
        // The last column reaches to the view's edge, whatever it was given.
        if (!shown.empty() && horizontalHeader()->stretchLastSection())
            shown.back() = -1;
        widths_.shownBefore(shown);
    }

    void fitColumns()
    {
        std::vector<std::string> titles;
        std::vector<int> starts;
        for (int section = 0; section < model_.columnCount(); ++section) {
            titles.push_back(model_.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
            int width = 100;
            switch (model_.columnAt(section)) {
            case ShellListModel::Column::Name: width = 220; break;
            case ShellListModel::Column::Size: width = 80; break;
            case ShellListModel::Column::Type: width = 140; break;
            case ShellListModel::Column::Modified: width = 130; break;
            }
            starts.push_back(width);
        }
        const std::vector<int> widths = widths_.widthsFor(titles, starts);
        for (int section = 0; section < model_.columnCount(); ++section)
            setColumnWidth(section, widths[static_cast<std::size_t>(section)]);
    }

    TShellListView &list_;
    ShellListModel &model_;
    QLabel *unreadableNote_ = nullptr;
    QPersistentModelIndex editing_;
    ColumnWidths widths_;
};

} // namespace

ShellListPeer::ShellListPeer(TShellListView &list)
    : Peer(list, nullptr)
    , list_(list)
    , model_(std::make_unique<ShellListModel>(list.rows()))
{
    widget_ = new ListWidget(list, *model_, parentContainerOf(list));
    watchCreation(list, widget_);
}

ShellListPeer::~ShellListPeer()
{
    // The view goes before the model it shows.
    delete widget_.data();
}

QTableView *ShellListPeer::view() const
{
    return static_cast<QTableView *>(widget_.data());
}

std::vector<int> ShellListPeer::selectedRows() const
{
    const QTableView *list = view();
    return list ? rowsOf(list->selectionModel()->selection()) : std::vector<int>();
}

int ShellListPeer::currentRow() const
{
    const QTableView *list = view();
    return list && list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

void ShellListPeer::setSelection(const std::vector<int> &rows, int current)
{
    QTableView *list = view();
    if (!list)
        return;
    // Runs of adjacent rows go in as one range each: a restored selection of thousands of rows
    // is a handful of ranges.
    QItemSelection selection;
    const int lastColumn = model_->columnCount() - 1;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.select(model_->index(rows[i], 0), model_->index(rows[end - 1], lastColumn));
        i = end;
    }
    QItemSelectionModel *selectionModel = list->selectionModel();
    if (current >= 0)
        selectionModel->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
    else if (selectionModel->currentIndex().isValid())
        selectionModel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TPoint ShellListPeer::scrollPosition() const
{
    const QTableView *list = view();
    return list ? TPoint{list->horizontalScrollBar()->value(), list->verticalScrollBar()->value()} : TPoint{};
}

void ShellListPeer::setScrollPosition(TPoint position)
{
    QTableView *list = view();
    if (!list)
        return;
    // After new rows the scroll range is only known once the view has laid them out.
    static_cast<ListWidget *>(list)->layoutNow();
    list->verticalScrollBar()->setValue(position.Y);
    list->horizontalScrollBar()->setValue(position.X);
}

void ShellListPeer::scrollToTop()
{
    if (QTableView *list = view())
        list->scrollToTop();
}

std::vector<int> ShellListPeer::columnWidths() const
{
    std::vector<int> widths;
    if (const QTableView *list = view()) {
        for (int section = 0; section < model_->columnCount(); ++section)
            widths.push_back(list->columnWidth(section));
    }
    return widths;
}

void ShellListPeer::setColumnWidths(const std::vector<int> &widths)
{
    QTableView *list = view();
    // Widths of other columns than these (another folder's) do not apply.
    if (!list || static_cast<int>(widths.size()) != model_->columnCount())
        return;
    for (int section = 0; section < model_->columnCount(); ++section)
        list->setColumnWidth(section, widths[static_cast<std::size_t>(section)]);
}

void ShellListPeer::editName(int row)
{
    QTableView *list = view();
    if (!list)
        return;
    const QModelIndex index = model_->index(row, 0);
    list->setCurrentIndex(index);
    list->edit(index);
}

void ShellListPeer::showProperties(int row)
{
    if (QTableView *list = view())
        framework::qt::showProperties(list, list_.rows().itemId(row));
}

void ShellListPeer::runCommand(TItemCommand command, const std::vector<int> &rows)
{
    list_.runItemCommand(command, rows);
}

TRect ShellListPeer::rowOnScreen(int row)
{
    QTableView *list = view();
    return list ? static_cast<ListWidget *>(list)->rowOnScreen(row) : TRect{};
}

void ShellListPeer::setReading(bool reading)
{
    QTableView *list = view();
    if (!list)
        return;
    if (reading)
        list->viewport()->setCursor(Qt::BusyCursor);
    else
        list->viewport()->unsetCursor();
}

} // namespace framework::qt

std::unique_ptr<framework::ShellListPeer> framework::backend::createShellListPeer(TShellListView &list)
{
    return std::make_unique<qt::ShellListPeer>(list);
}
