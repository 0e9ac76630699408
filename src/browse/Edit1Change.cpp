#include "app/Unit1.h"

#include "framework/TApplication.h"
#include "framework/TEdit.h"
#include "framework/TShellTreeView.h"

void TForm1::Edit1Change(TObject *Sender)
{
    (void)Sender;
    if (Edit1->Text().empty())
        return;
    ShellTreeView1->setPath(Edit1->Text());
    framework::Application()->ProcessMessages();
    ShellTreeView1->setTopItem(ShellTreeView1->Selected());
}
