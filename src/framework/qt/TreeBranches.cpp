#include "framework/qt/TreeBranches.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace framework::qt {
namespace {

// Whether the style draws nothing in a branch column that is not the row's own. Asked by name:
// a style sheet or a proxy over Fusion comes as another style, and is drawn the toolkit's way.
bool drawsNoLinesBetweenLevels(const QStyle &style)
{
    return style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool drawInnermostBranch(const QTreeView &view, QPainter &painter, const QRect &rect, const QModelIndex &index,
                         QStyleOptionViewItem &option)
{
    QStyle *style = view.style();
    if (!style || !drawsNoLinesBetweenLevels(*style) || view.alternatingRowColors())
        return false;
    // Without the root's decoration the top-level rows have no branch column of their own.
    const QModelIndex parent = index.parent();
    if (!view.rootIsDecorated() && parent == view.rootIndex())
        return true;

    const QAbstractItemModel *model = index.model();
    QStyle::State state = QStyle::State_Item;
    if (view.isEnabled())
        state |= QStyle::State_Enabled;
    if (view.hasFocus())
        state |= QStyle::State_Active;
    if (view.selectionModel() && view.selectionModel()->isSelected(index))
        state |= QStyle::State_Selected;
    if (index.row() < model->rowCount(parent) - 1)
        state |= QStyle::State_Sibling;
    // An open row has children when it shows some; a closed one when the model says it may.
    const bool open = view.isExpanded(index);
    const bool children = open ? model->rowCount(index) > 0
                               : !(model->flags(index) & Qt::ItemNeverHasChildren) && model->hasChildren(index);
    if (children)
        state |= QStyle::State_Children;
    if (open)
        state |= QStyle::State_Open;
    option.state = state;

    const int indent = view.indentation();
    option.rect = view.isRightToLeft() ? QRect(rect.left(), rect.top(), indent, rect.height())
                                       : QRect(rect.right() + 1 - indent, rect.top(), indent, rect.height());
    const QPoint brushOrigin = painter.brushOrigin();
    if (view.verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        painter.setBrushOrigin(QPoint(0, view.verticalScrollBar()->value()));
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, &view);
    painter.setBrushOrigin(brushOrigin);
    return true;
}

} // namespace framework::qt
