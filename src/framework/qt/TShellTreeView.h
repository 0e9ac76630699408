// The folder tree: the shell namespace from the desktop down, folders only.
#pragma once

#include "shell/ItemIdList.h"

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>

namespace framework {

class ShellTreeModel;
class TShellChangeThread;
class TShellListView;

class TShellTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TShellTreeView(QWidget *parent = nullptr);
    ~TShellTreeView() override;

    void setShellListView(TShellListView *list) { list_ = list; }
    TShellListView *shellListView() const { return list_; }

    // Whether the tree watches a folder for changes (see TShellChangeThread).
    void setAutoRefresh(bool on);
    bool autoRefresh() const { return autoRefresh_; }

    // The layout is complete: create the desktop node, expand and select it, start the watch
    // on the desktop's folder. Until then the tree is still being loaded.
    void loaded();
    bool isLoaded() const { return loaded_; }

    // Navigates to the folder a path names: expands the way from the desktop, selects the
    // folder's node and shows the folder in the linked list. Does nothing while the tree is
    // navigating or still being loaded, or when the selected node already stands for the
    // folder. Throws EInvalidPath when the path cannot be parsed; a parsed path whose node is
    // not among the listed items leaves no node selected and the list as it was.
    void setPath(const std::string &path);

    // The selected node; invalid when none is selected.
    QModelIndex selected() const { return currentIndex(); }
    // Scrolls so that the node is the first visible line (or as near as scrolling reaches);
    // an invalid node changes nothing.
    void setTopItem(const QModelIndex &node);

    // The list opened a folder: select its node, expanding the way, without setting the list
    // again and without moving the watch.
    void followList(const shell::ItemIdList &folder);

    // The selected node's folder; the desktop when no node is selected.
    shell::ItemIdList selectedFolder() const;
    shell::ItemIdList itemIdList(const QModelIndex &node) const;

    ShellTreeModel *shellModel() const { return model_; }
    // The running change watch; null when none runs.
    TShellChangeThread *changeWatch() const { return watch_.get(); }

signals:
    // The tree has read its branch again after the watch reported a change.
    void watchedChangeHandled();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class NavigationScope;

    // A top item set while the tree was hidden; scrolling only takes once it is shown again.
    QPersistentModelIndex pendingTop_;

    QModelIndex expandTowards(const shell::ItemIdList &target);
    QModelIndex loadedNodeFor(const shell::ItemIdList &folder) const;
    void navigateTo(const shell::ItemIdList &target, bool showInList);
    void selectNode(const QModelIndex &node);
    void userSelected(const QModelIndex &node);
    void openFolder(const shell::ItemIdList &folder);
    void watchFolder(const shell::ItemIdList &folder);
    void onWatchedFolderChanged(quint64 generation);
    void rereadAfterChange();
    void rereadAround(const QModelIndex &node);
    void onExpanded(const QModelIndex &node);
    void onRenamed(const QModelIndex &node, const shell::ItemIdList &oldId, const shell::ItemIdList &newId);
    void showError(const QString &message);
    void runGuarded(const std::function<void()> &action);

    ShellTreeModel *model_;
    TShellListView *list_ = nullptr;
    bool autoRefresh_ = false;
    bool loaded_ = false;
    bool navigating_ = false;     // a navigation of our own runs: the path setter does nothing
    bool changePending_ = false;  // the watch reported a change while we were navigating
    shell::ItemIdList watchedFolder_;
    std::unique_ptr<TShellChangeThread> watch_;
    quint64 watchGeneration_ = 0; // tells reports of an ended watch from those of the current one
};

} // namespace framework
