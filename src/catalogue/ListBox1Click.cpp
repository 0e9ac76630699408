#include "app/Unit1.h"

#include "catalogue/FolderCatalogue.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"

using namespace winapi;

void TForm1::ListBox1Click(TObject *Sender)
{
    auto *selector = static_cast<framework::TComboBox *>(Sender);
    const int index = selector->ItemIndex();
    const auto csidl = static_cast<std::int32_t>(selector->itemObject(index));

    if (ResolveFolderPath(csidl) == E_UNEXPECTED) {
        Edit1->setText(std::string());
        Panel2->setVisible(false);
    } else {
        Edit1->setText(FFolderPath);
        Panel2->setVisible(true);
    }
    Label1->setCaption(catalogue::formatFolderNumber(csidl));
}
