// The file list on Qt: a report view (a QTableView of whole rows) over ShellListModel. The view
// reports keys, double-clicks, selection changes and new names to TShellListView; the list's own
// selection, scrolling and column widths come back through the peer.
#pragma once

#include "framework/qt/ControlPeer.h"

#include <memory>

class QTableView;

namespace framework::qt {

class ShellListModel;

class ShellListPeer : public Peer<framework::ShellListPeer>
{
public:
    explicit ShellListPeer(TShellListView &list);
    ~ShellListPeer() override;

    QTableView *view() const;
    ShellListModel &model() const { return *model_; }

    std::vector<int> selectedRows() const override;
    int currentRow() const override;
    void setSelection(const std::vector<int> &rows, int current) override;
    TPoint scrollPosition() const override;
    void setScrollPosition(TPoint position) override;
    void scrollToTop() override;
    std::vector<int> columnWidths() const override;
    void setColumnWidths(const std::vector<int> &widths) override;
    void editName(int row) override;
    void showProperties(int row) override;
    void setReading(bool reading) override;
    void runCommand(TItemCommand command, const std::vector<int> &rows) override;
    TRect rowOnScreen(int row) override;

protected:
    QPalette::ColorRole backgroundRole() const override { return QPalette::Base; }

private:
    TShellListView &list_;
    std::unique_ptr<ShellListModel> model_; // made before the view, which shows it
};

} // namespace framework::qt
