#include "app/Unit1.h"

#include "catalogue/FolderCatalogue.h"
#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"

using namespace winapi;

void TForm1::ListBox1Click(TObject *Sender)
{
    auto *selector = static_cast<framework::TComboBox *>(Sender);
    // Every run counts as the newest choice, also one that finds no entry: a run that waits
    // below (for the disk, or in the panes' message pump) can have other runs nested in it, and
    // only the last one shows what it chose; an older one then returns without writing.
    const std::uint64_t choice = ++FChoice;
    const int index = selector->ItemIndex();
    const auto superseded = [&] {
        const framework::TApplication *application = framework::Application();
        return FChoice != choice || selector->ItemIndex() != index || (application && application->quitRequested());
    };
    const auto csidl = static_cast<std::int32_t>(selector->itemObject(index));

    const HRESULT status = ResolveFolderPath(csidl);
    if (superseded())
        return;
    if (status == E_UNEXPECTED) {
        Edit1->setText(std::string());
        Panel2->setVisible(false);
    } else {
        Edit1->setText(FFolderPath);
        // The write moves the panes, which lets waiting messages run: a key typed meanwhile can
        // choose another entry, whose own run has then shown everything for it. Writing this
        // entry's area and number now would pair the newer choice with a stale number.
        if (superseded())
            return;
        Panel2->setVisible(true);
    }
    Label1->setCaption(catalogue::formatFolderNumber(csidl));
}
