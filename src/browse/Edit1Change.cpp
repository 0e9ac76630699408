#include "app/Unit1.h"

#include "framework/TApplication.h"
#include "framework/TEdit.h"
#include "framework/TShellTreeView.h"

void TForm1::Edit1Change(TObject *Sender)
{
    Q_UNUSED(Sender);
    if (Edit1->text8().empty())
        return;
    ShellTreeView1->setPath(Edit1->text8());
    framework::TApplication::instance()->processMessages();
    ShellTreeView1->setTopItem(ShellTreeView1->selected());
}
