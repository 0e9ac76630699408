#include "framework/TShellListView.h"

namespace framework {

TShellListView::TShellListView(QWidget *parent)
    : QTreeView(parent)
{
}

} // namespace framework
