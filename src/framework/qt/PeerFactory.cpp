// The framework's controls get their Qt peers here.
#include "framework/Peers.h"
#include "framework/qt/QtApplication.h"
#include "framework/qt/QtComboBoxPeer.h"
#include "framework/qt/QtEditPeer.h"
#include "framework/qt/QtFormPeer.h"
#include "framework/qt/QtImagePeer.h"
#include "framework/qt/QtLabelPeer.h"
#include "framework/qt/QtPanelPeer.h"
#include "framework/qt/QtShellListPeer.h"
#include "framework/qt/QtShellTreePeer.h"
#include "framework/qt/QtSplitterPeer.h"

namespace framework::backend {

std::unique_ptr<ApplicationPeer> createApplicationPeer(TApplication &, int &argc, char **argv)
{
    return std::make_unique<qt::QtApplicationPeer>(argc, argv);
}
std::unique_ptr<FormPeer> createFormPeer(TForm &form)
{
    return std::make_unique<qt::QtFormPeer>(form);
}
std::unique_ptr<PanelPeer> createPanelPeer(TPanel &panel)
{
    return std::make_unique<qt::QtPanelPeer>(panel);
}
std::unique_ptr<LabelPeer> createLabelPeer(TLabel &label)
{
    return std::make_unique<qt::QtLabelPeer>(label);
}
std::unique_ptr<EditPeer> createEditPeer(TEdit &edit)
{
    return std::make_unique<qt::QtEditPeer>(edit);
}
std::unique_ptr<ComboBoxPeer> createComboBoxPeer(TComboBox &comboBox)
{
    return std::make_unique<qt::QtComboBoxPeer>(comboBox);
}
std::unique_ptr<SplitterPeer> createSplitterPeer(TSplitter &splitter)
{
    return std::make_unique<qt::QtSplitterPeer>(splitter);
}
std::unique_ptr<ImagePeer> createImagePeer(TImage &image)
{
    return std::make_unique<qt::QtImagePeer>(image);
}
std::unique_ptr<ShellTreePeer> createShellTreePeer(TShellTreeView &tree)
{
    return std::make_unique<qt::QtShellTreePeer>(tree);
}
std::unique_ptr<ShellListPeer> createShellListPeer(TShellListView &list)
{
    return std::make_unique<qt::QtShellListPeer>(list);
}

} // namespace framework::backend
