// The file list: the items of one folder in a report view.
#pragma once

#include "framework/Events.h"
#include "framework/TListItem.h"
#include "shell/ItemIdList.h"

#include <QTreeView>

namespace framework {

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
    void loaded() {}

    // Shows a folder's items.
    void setFolder(const shell::ItemIdList &folder) { folder_ = folder; }
    const shell::ItemIdList &folder() const { return folder_; }

    TLVChangeEvent OnChange;

private:
    TShellTreeView *tree_ = nullptr;
    bool autoNavigate_ = true;
    shell::ItemIdList folder_;
};

} // namespace framework
