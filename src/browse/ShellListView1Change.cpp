#include "app/Unit1.h"

#include "framework/TApplication.h"
#include "framework/TShellTreeView.h"

void TForm1::ShellListView1Change(TObject *Sender, framework::TListItem *Item, framework::TItemChange Change)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Item);
    Q_UNUSED(Change);
    framework::TApplication::instance()->processMessages();
    ShellTreeView1->setTopItem(ShellTreeView1->selected());
}
