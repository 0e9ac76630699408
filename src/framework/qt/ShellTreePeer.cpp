#include "framework/qt/ShellTreePeer.h"

#include "framework/Events.h"
#include "framework/TShellTreeView.h"
#include "framework/qt/Keys.h"
#include "framework/qt/NameEditorDelegate.h"
#include "framework/qt/ShellTreeModel.h"
#include "framework/qt/TreeBranches.h"
#include "framework/qt/ValueTypes.h"
#include "system/MemoryPages.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <optional>

namespace framework::qt {
namespace {

void paintSelectionAsPlainRow(QPalette &palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Highlight, palette.brush(group, QPalette::Base));
        palette.setBrush(group, QPalette::HighlightedText, palette.brush(group, QPalette::Text));
    }
}

class TreeWidget : public QTreeView
{
public:
    TreeWidget(TShellTreeView &tree, ShellTreeModel &model, QWidget *parent)
        : QTreeView(parent)
        , tree_(tree)
        , model_(model)
    {
        setModel(&model);
        setItemDelegate(new NameEditorDelegate(this));
        setHeaderHidden(true);
        setRootIsDecorated(false); // no lines or expand button at the root level
        setIndentation(tree.Indent());
        setUniformRowHeights(true); // keeps layout and scrolling cheap with thousands of siblings
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        setAnimated(false);
        setContextMenuPolicy(Qt::DefaultContextMenu);
        setAutoFillBackground(true);

        connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) { expanding(index); });
        connect(&model, &ShellTreeModel::expandButtonsNeedLayout, this, [this] { scheduleDelayedItemsLayout(); });
    }

    // Scrolls so that node is the first line. A hidden view keeps its old scroll range, so the
    // scroll would land short: it is done again when the view shows.
    void setTop(const QModelIndex &node)
    {
        pendingTop_ = isVisible() ? QPersistentModelIndex() : QPersistentModelIndex(node);
        scrollTo(node, QAbstractItemView::PositionAtTop);
    }

    // Until the next layout, an expand only records itself: opening many nodes then costs one
    // layout of all rows, where each expand of a shown node would lay out its rows at once.
    void layOutLater() { scheduleDelayedItemsLayout(); }
    void layOutNow() { executeDelayedItemsLayout(); }

    void selectNode(const QModelIndex &node)
    {
        selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QTreeView::currentChanged(current, previous);
        if (!quietCurrent_)
            tree_.nativeSelectionChanged(model_.nodeOf(current));
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // Focus alone never picks a node: with none selected, none gets selected.
        const bool hadCurrent = currentIndex().isValid();
        quietCurrent_ = true;
        QTreeView::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        quietCurrent_ = false;
        if (currentIndex().isValid())
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionHidden_ = false;
        viewport()->update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QTreeView::focusOutEvent(event);
        // A popup menu or the name editor borrow the focus without hiding the selection.
        selectionHidden_ = event->reason() != Qt::PopupFocusReason && state() != QAbstractItemView::EditingState;
        viewport()->update();
    }

    // The selected node shows as selected only while the tree has the focus. It stays selected
    // all the same, for screen readers and anything else that asks which node is selected: only
    // its highlight is painted in the colours of an ordinary row.
    void initViewItemOption(QStyleOptionViewItem *option) const override
    {
        QTreeView::initViewItemOption(option);
        if (selectionHidden_ && !hasFocus())
            paintSelectionAsPlainRow(option->palette);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A right-click acts on the node under the pointer for its menu; the selection stays.
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QTreeView::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (state() != QAbstractItemView::EditingState) {
            if (tree_.nativeKey(keyOf(*event), shiftOf(*event))) {
                event->accept();
                return;
            }
            if (event->matches(QKeySequence::Copy)) {
                // The view's own copy (Ctrl+Insert) would put the node's name on the clipboard as
                // text, in place of files copied before.
                event->accept();
                return;
            }
        }
        QTreeView::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        event->accept();
        if (event->reason() != QContextMenuEvent::Mouse) {
            tree_.nativeKey(TKey::Menu, {}); // the Menu key, as the platform reports it
            return;
        }
        tree_.nativeContextMenu(TMenuOrigin::Pointer, model_.nodeOf(indexAt(event->pos())),
                                TPoint{event->globalPos().x(), event->globalPos().y()});
    }

public:
    TRect nodeOnScreen(ShellTreeNode *node)
    {
        const QModelIndex index = model_.indexOf(node);
        if (!index.isValid())
            return {};
        scrollTo(index);
        const QRect line = visualRect(index);
        const QPoint topLeft = viewport()->mapToGlobal(line.topLeft());
        return {topLeft.x(), topLeft.y(), line.width(), line.height()};
    }

    void runCommand(TItemCommand command, ShellTreeNode *node)
    {
        if (model_.indexOf(node).isValid())
            tree_.runItemCommand(command, node);
    }

protected:
    // F2, a slow click and the menu's Rename open the editor only on a node whose item may take a
    // new name: the rule the list and the Win32 tree ask too. A node in the trash is a file of
    // its own there, yet it may only be restored.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // Every press and typed key comes here too, with a trigger that opens nothing: the rule,
        // which may ask the file system, is asked only where an editor would open.
        const bool opens = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
        if (opens && index.isValid() && !tree_.nodes().canRename(model_.nodeOf(index)))
            return false;
        return QTreeView::edit(index, trigger, event);
    }

    void showEvent(QShowEvent *event) override
    {
        QTreeView::showEvent(event);
        if (pendingTop_.isValid()) {
            const QModelIndex node = pendingTop_;
            pendingTop_ = QPersistentModelIndex();
            executeDelayedItemsLayout();
            updateGeometries();
            scrollTo(node, QAbstractItemView::PositionAtTop);
        }
    }

    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        // A row deep down the tree would cost a style call for every level above it.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        if (!drawInnermostBranch(*this, *painter, rect, index, option))
            QTreeView::drawBranches(painter, rect, index);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QTreeView::paintEvent(event);
        // The rows now on screen: worth knowing which of them have sub-folders at all.
        std::vector<ShellTreeNode *> shown;
        const int bottom = viewport()->height();
        for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid() && visualRect(row).top() < bottom;
             row = indexBelow(row))
            shown.push_back(model_.nodeOf(row));
        if (!shown.empty())
            tree_.nativeNodesShown(shown);
    }

private:
    void expanding(const QModelIndex &index)
    {
        // A folder that turns out to have no sub-folders loses its expand button.
        ShellTreeNode *node = model_.nodeOf(index);
        if (node && !tree_.nativeExpanding(node)) {
            collapse(index);
            scheduleDelayedItemsLayout();
        }
    }

    TShellTreeView &tree_;
    ShellTreeModel &model_;
    QPersistentModelIndex pendingTop_;
    bool selectionHidden_ = true; // until the tree first has the focus
    bool quietCurrent_ = false; // Qt moves the current index of its own accord: no choice of the user's
};

} // namespace

ShellTreePeer::ShellTreePeer(TShellTreeView &tree)
    : Peer(tree, nullptr)
    , model_(std::make_unique<ShellTreeModel>(tree))
{
    widget_ = new TreeWidget(tree, *model_, parentContainerOf(tree));
    watchCreation(tree, widget_);
}

ShellTreePeer::~ShellTreePeer()
{
    // The view goes before the model it shows.
    delete widget_.data();
}

QTreeView *ShellTreePeer::view() const
{
    return static_cast<QTreeView *>(widget_.data());
}

void ShellTreePeer::setIndent(int pixels)
{
    if (QTreeView *tree = view())
        tree->setIndentation(pixels);
}

void ShellTreePeer::expand(ShellTreeNode *node)
{
    if (QTreeView *tree = view())
        tree->expand(model_->indexOf(node));
}

void ShellTreePeer::expandAll(const std::vector<ShellTreeNode *> &nodes)
{
    QTreeView *tree = view();
    if (!tree || nodes.empty())
        return;
    // Qt keeps a record of about 40 bytes for every row it shows, grown as the layout goes: for
    // tens of thousands of rows that is megabytes of fresh memory, whose pages would each trap
    // on their first write. So the layout runs here, on heap pages mapped in beforehand.
    constexpr std::size_t kRowRecordBytes = 40;
    constexpr std::size_t kReserveFrom = 256 << 10;
    std::size_t rows = 0;
    for (const ShellTreeNode *node : nodes)
        rows += node->children().size();
    const sys::HeapReserve reserve(rows * kRowRecordBytes >= kReserveFrom ? rows * kRowRecordBytes : 0);
    auto *widget = static_cast<TreeWidget *>(tree);
    // Qt inserts the rows of each expanded level into its row list one level at a time, and
    // lays them out with it: along a deep path that is as much work as a layout of the whole
    // tree, and more copying, done again for every level.
    if (nodes.size() > 1)
        widget->layOutLater();
    for (ShellTreeNode *node : nodes)
        tree->expand(model_->indexOf(node));
    widget->layOutNow();
}

void ShellTreePeer::collapse(ShellTreeNode *node)
{
    if (QTreeView *tree = view())
        tree->collapse(model_->indexOf(node));
}

bool ShellTreePeer::isExpanded(const ShellTreeNode *node) const
{
    const QTreeView *tree = view();
    return tree && tree->isExpanded(model_->indexOf(node));
}

void ShellTreePeer::select(ShellTreeNode *node)
{
    if (QTreeView *tree = view())
        static_cast<TreeWidget *>(tree)->selectNode(model_->indexOf(node));
}

ShellTreeNode *ShellTreePeer::selected() const
{
    const QTreeView *tree = view();
    return tree ? model_->nodeOf(tree->currentIndex()) : nullptr;
}

void ShellTreePeer::setTopItem(ShellTreeNode *node)
{
    if (QTreeView *tree = view())
        static_cast<TreeWidget *>(tree)->setTop(model_->indexOf(node));
}

ShellTreeNode *ShellTreePeer::topItem() const
{
    const QTreeView *tree = view();
    return tree ? model_->nodeOf(tree->indexAt(QPoint(0, 0))) : nullptr;
}

void ShellTreePeer::editName(ShellTreeNode *node)
{
    if (QTreeView *tree = view())
        tree->edit(model_->indexOf(node));
}

void ShellTreePeer::runCommand(TItemCommand command, ShellTreeNode *node)
{
    if (QTreeView *tree = view())
        static_cast<TreeWidget *>(tree)->runCommand(command, node);
}

TRect ShellTreePeer::nodeOnScreen(ShellTreeNode *node)
{
    QTreeView *tree = view();
    return tree ? static_cast<TreeWidget *>(tree)->nodeOnScreen(node) : TRect{};
}

} // namespace framework::qt

std::unique_ptr<framework::ShellTreePeer> framework::backend::createShellTreePeer(TShellTreeView &tree)
{
    return std::make_unique<qt::ShellTreePeer>(tree);
}
