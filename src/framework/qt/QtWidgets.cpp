#include "framework/qt/QtWidgets.h"

#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"
#include "framework/qt/QtComboBoxPeer.h"
#include "framework/qt/QtEditPeer.h"
#include "framework/qt/QtFormPeer.h"
#include "framework/qt/QtShellListPeer.h"
#include "framework/qt/QtShellTreePeer.h"
#include "framework/qt/QtSplitterPeer.h"
#include "framework/qt/ShellTreeModel.h"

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
    const QtPeer *peer = qtPeerOf(control);
    return peer ? peer->widget() : nullptr;
}

QWidget *clientAreaOf(const TForm *form)
{
    const QtFormPeer *peer = peerAs<QtFormPeer>(form);
    return peer ? peer->container() : nullptr;
}

QScrollArea *scrollAreaOf(const TForm *form)
{
    const QtFormPeer *peer = peerAs<QtFormPeer>(form);
    return peer ? peer->scrollArea() : nullptr;
}

QLineEdit *lineEditOf(const TEdit *edit)
{
    const QtEditPeer *peer = peerAs<QtEditPeer>(edit);
    return peer ? peer->lineEdit() : nullptr;
}

QComboBox *comboBoxOf(const TComboBox *comboBox)
{
    const QtComboBoxPeer *peer = peerAs<QtComboBoxPeer>(comboBox);
    return peer ? peer->comboBox() : nullptr;
}

QLineEdit *comboFieldOf(const TComboBox *comboBox)
{
    const QtComboBoxPeer *peer = peerAs<QtComboBoxPeer>(comboBox);
    return peer ? peer->lineEdit() : nullptr;
}

QWidget *dragLineOf(const TSplitter *splitter)
{
    const QtSplitterPeer *peer = peerAs<QtSplitterPeer>(splitter);
    return peer ? peer->dragLine() : nullptr;
}

QTreeView *treeViewOf(const TShellTreeView *tree)
{
    const QtShellTreePeer *peer = peerAs<QtShellTreePeer>(tree);
    return peer ? peer->view() : nullptr;
}

QModelIndex treeIndexOf(const TShellTreeView *tree, const ShellTreeNode *node)
{
    const QtShellTreePeer *peer = peerAs<QtShellTreePeer>(tree);
    return peer ? peer->model().indexOf(node) : QModelIndex();
}

ShellTreeNode *treeNodeOf(const TShellTreeView *tree, const QModelIndex &index)
{
    const QtShellTreePeer *peer = peerAs<QtShellTreePeer>(tree);
    return peer ? peer->model().nodeOf(index) : nullptr;
}

QTableView *listViewOf(const TShellListView *list)
{
    const QtShellListPeer *peer = peerAs<QtShellListPeer>(list);
    return peer ? peer->view() : nullptr;
}

} // namespace framework::qt
