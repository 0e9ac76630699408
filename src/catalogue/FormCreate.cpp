#include "app/Unit1.h"

#include "catalogue/FolderCatalogue.h"
#include "framework/TComboBox.h"
#include "framework/TShellListView.h"

void TForm1::FormCreate(TObject *Sender)
{
    (void)Sender;
    ShellListView1->setAutoNavigate(true);
    ComboBox1->clearItems();
    for (const catalogue::CatalogueEntry &entry : catalogue::kFolderCatalogue) {
        const int position = ComboBox1->addItem(entry.name);
        ComboBox1->setItemObject(position, entry.csidl);
    }
    ComboBox1->setItemIndex(0);
    ListBox1Click(ComboBox1);
}
