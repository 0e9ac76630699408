// The branch area of a tree row: the columns left of its icon, one per level.
//
// QTreeView draws one column per level of a row, asking the style for each: a row twenty levels
// down costs twenty style calls, although only the innermost column holds the row's own expand
// button. Fusion, the style Qt picks by default here, draws nothing in the outer columns (it
// draws no lines between levels), yet sets up its colours for each call: after a navigation 20
// levels down, those calls were a third of the instructions of the tree's paints.
#pragma once

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;
class QTreeView;

namespace framework::qt {

// Draws the branch area of index's row as QTreeView::drawBranches does, pixel for pixel, but
// asks the style for the innermost column only. option is the view's item option for the row
// (QTreeView::initViewItemOption, as the view's own drawing starts from it). Returns false, and
// draws nothing, where the outer columns or the alternating row colours may show: with a style
// other than Fusion (one that draws lines between levels) or with alternating colours on. The
// caller then draws the toolkit's way. The pointer over the row is not passed on to the style:
// Fusion draws a button the same with the pointer on it or not.
bool drawInnermostBranch(const QTreeView &view, QPainter &painter, const QRect &rect, const QModelIndex &index,
                         QStyleOptionViewItem &option);

} // namespace framework::qt
