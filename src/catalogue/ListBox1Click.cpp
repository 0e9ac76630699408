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
        // The write moves the panes, which lets waiting messages run: a key typed meanwhile can
        // choose another entry, whose own run has then shown everything for it. Writing this
        // entry's area and number now would pair the newer choice with a stale number.
        if (selector->ItemIndex() != index)
            return;
        Panel2->setVisible(true);
    }
    Label1->setCaption(catalogue::formatFolderNumber(csidl));
}
