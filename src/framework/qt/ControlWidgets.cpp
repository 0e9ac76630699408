#include "framework/qt/ControlWidgets.h"

#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"
#include "framework/qt/ComboBoxPeer.h"
#include "framework/qt/EditPeer.h"
#include "framework/qt/FormPeer.h"
#include "framework/qt/ShellListPeer.h"
#include "framework/qt/ShellTreeModel.h"
#include "framework/qt/ShellTreePeer.h"
#include "framework/qt/SplitterPeer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTreeView>

namespace framework::qt {
namespace {

template <typename Peer>
Peer *peerAs(const TControl *control)
{
    return control ? dynamic_cast<Peer *>(control->peer()) : nullptr;
}

} // namespace

QWidget *widgetOf(const TControl *control)
{
    const NativePeer *peer = nativePeerOf(control);
    return peer ? peer->widget() : nullptr;
}

QWidget *clientAreaOf(const TForm *form)
{
    const FormPeer *peer = peerAs<FormPeer>(form);
    return peer ? peer->container() : nullptr;
}

QScrollArea *scrollAreaOf(const TForm *form)
{
    const FormPeer *peer = peerAs<FormPeer>(form);
    return peer ? peer->scrollArea() : nullptr;
}

QLineEdit *lineEditOf(const TEdit *edit)
{
    const EditPeer *peer = peerAs<EditPeer>(edit);
    return peer ? peer->lineEdit() : nullptr;
}

QComboBox *comboBoxOf(const TComboBox *comboBox)
{
    const ComboBoxPeer *peer = peerAs<ComboBoxPeer>(comboBox);
    return peer ? peer->comboBox() : nullptr;
}

QLineEdit *comboFieldOf(const TComboBox *comboBox)
{
    const ComboBoxPeer *peer = peerAs<ComboBoxPeer>(comboBox);
    return peer ? peer->lineEdit() : nullptr;
}

QWidget *dragLineOf(const TSplitter *splitter)
{
    const SplitterPeer *peer = peerAs<SplitterPeer>(splitter);
    return peer ? peer->dragLine() : nullptr;
}

QTreeView *treeViewOf(const TShellTreeView *tree)
{
    const ShellTreePeer *peer = peerAs<ShellTreePeer>(tree);
    return peer ? peer->view() : nullptr;
}

QModelIndex treeIndexOf(const TShellTreeView *tree, const ShellTreeNode *node)
{
    const ShellTreePeer *peer = peerAs<ShellTreePeer>(tree);
    return peer ? peer->model().indexOf(node) : QModelIndex();
}

ShellTreeNode *treeNodeOf(const TShellTreeView *tree, const QModelIndex &index)
{
    const ShellTreePeer *peer = peerAs<ShellTreePeer>(tree);
    return peer ? peer->model().nodeOf(index) : nullptr;
}

QTableView *listViewOf(const TShellListView *list)
{
    const ShellListPeer *peer = peerAs<ShellListPeer>(list);
    return peer ? peer->view() : nullptr;
}

} // namespace framework::qt
