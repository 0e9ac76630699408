#include "app/Unit1.h"

#include "framework/TApplication.h"
#include "framework/TShellTreeView.h"

void TForm1::ShellListView1Change(TObject *Sender, framework::TListItem *Item, framework::TItemChange Change)
{
    (void)Sender;
    (void)Item;
    (void)Change;
    framework::Application()->ProcessMessages();
    ShellTreeView1->setTopItem(ShellTreeView1->Selected());
}
