#include "framework/TShellTreeView.h"

namespace framework {

TShellTreeView::TShellTreeView(QWidget *parent)
    : QTreeView(parent)
{
}

void TShellTreeView::setPath(const std::string &)
{
}

void TShellTreeView::setTopItem(const QModelIndex &node)
{
    if (node.isValid())
        scrollTo(node, QAbstractItemView::PositionAtTop);
}

} // namespace framework
