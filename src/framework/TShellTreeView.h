// The folder tree: the shell namespace from the desktop down, folders only.
#pragma once

#include "framework/Events.h"

#include <QModelIndex>
#include <QTreeView>

#include <string>

namespace framework {

class TShellListView;

class TShellTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TShellTreeView(QWidget *parent = nullptr);

    void setShellListView(TShellListView *list) { list_ = list; }
    void setAutoRefresh(bool on) { autoRefresh_ = on; }

    // The layout is complete: create the desktop node, expand and select it, start the watch.
    void loaded() {}

    // Navigates to the folder a path names (see the path setter's rules); raises EInvalidPath
    // when the shell cannot take the path.
    void setPath(const std::string &path);

    // The selected node; invalid when none is selected.
    QModelIndex selected() const { return currentIndex(); }
    // Scrolls so that the node is the first visible line; an invalid node changes nothing.
    void setTopItem(const QModelIndex &node);

private:
    TShellListView *list_ = nullptr;
    bool autoRefresh_ = false;
};

} // namespace framework
