// The file list: the items of one folder in a report view, linked to the folder tree.
#pragma once

#include "framework/Events.h"
#include "framework/TListItem.h"
#include "shell/ItemIdList.h"

#include <QPersistentModelIndex>
#include <QTreeView>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace framework {

class ShellListModel;
class TShellTreeView;

class TShellListView : public QTreeView
{
    Q_OBJECT

public:
    explicit TShellListView(QWidget *parent = nullptr);

    void setShellTreeView(TShellTreeView *tree) { tree_ = tree; }
    void setAutoNavigate(bool on) { autoNavigate_ = on; }
    bool autoNavigate() const { return autoNavigate_; }

    // The layout is complete: show the desktop.
    void loaded();

    // Shows a folder's content; a folder that cannot be read shows no rows.
    void setFolder(const shell::ItemIdList &folder);
    const shell::ItemIdList &folder() const;

    // Reads the folder again, keeping the selected rows, the current row and the scroll position.
    void refresh();

    // Whether a big or slow folder is still being read (the rows come when it is done), and a
    // way to wait for it.
    bool isReading() const;
    bool waitForRows(int ms = -1);

    // What the user can do to rows; also reached by keys, double-clicks and the context menu.
    void openRow(int row);    // a folder opens in the list (and the tree follows), others by default app
    void openParent();        // nothing on the desktop
    void showRowProperties(); // of the selected row
    void startRename();       // edits the current row's name in place
    using QTreeView::edit;

    ShellListModel *shellModel() const { return model_; }

    TLVChangeEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

protected slots:
    void commitData(QWidget *editor) override;

private:
    // The list opened a folder by itself: the tree selects its node.
    void followInTree(const shell::ItemIdList &folder);
    void openFolder(const shell::ItemIdList &folder);
    void renameRow(const QPersistentModelIndex &index, const QString &newName);
    int actionRow() const; // the row keys and menus act on: the current row if selected, else the first selected
    void fitColumns();
    void reportSelectionChange(const QItemSelection &selected, const QItemSelection &deselected);
    void reportChange(int row, TItemChange change);
    void selectRows(const std::vector<int> &rows, int current);

    // What a re-read brings back once its rows are in: rows by kind and raw name.
    struct ViewState {
        shell::ItemIdList folder;
        std::unordered_set<std::string> selected;
        std::string current;
        int currentRow = -1; // where the focus stays when the current item is gone
        std::optional<int> vertical, horizontal;
        std::vector<int> widths;
    };
    ViewState saveState() const;
    void readFolder(const shell::ItemIdList &folder, std::optional<ViewState> restore);
    void folderShown();
    void restoreState(const ViewState &state);

    ShellListModel *model_;
    TShellTreeView *tree_ = nullptr;
    bool autoNavigate_ = true;
    QPersistentModelIndex editing_;
    std::optional<ViewState> restore_;
    int fittedColumns_ = -1;
};

} // namespace framework
