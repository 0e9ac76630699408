// The Qt widgets behind the framework's controls, for code that must reach them: the tests that
// drive the controls with real input, and benchmarks. Each is null where the control has no Qt
// peer or its widget is gone.
#pragma once

#include <QModelIndex>

class QComboBox;
class QLineEdit;
class QScrollArea;
class QTableView;
class QTreeView;
class QWidget;

namespace framework {
class ShellTreeNode;
class TComboBox;
class TControl;
class TEdit;
class TForm;
class TShellListView;
class TShellTreeView;
class TSplitter;
} // namespace framework

namespace framework::qt {

QWidget *widgetOf(const TControl *control);

// A form's window is widgetOf(form); its controls lie in the client area inside a scroll area.
QWidget *clientAreaOf(const TForm *form);
QScrollArea *scrollAreaOf(const TForm *form);

QLineEdit *lineEditOf(const TEdit *edit);
QComboBox *comboBoxOf(const TComboBox *comboBox);
QLineEdit *comboFieldOf(const TComboBox *comboBox);

// The hatched line of a running drag; null while none runs.
QWidget *dragLineOf(const TSplitter *splitter);

QTreeView *treeViewOf(const TShellTreeView *tree);
QModelIndex treeIndexOf(const TShellTreeView *tree, const ShellTreeNode *node);
ShellTreeNode *treeNodeOf(const TShellTreeView *tree, const QModelIndex &index);

QTableView *listViewOf(const TShellListView *list);

} // namespace framework::qt
