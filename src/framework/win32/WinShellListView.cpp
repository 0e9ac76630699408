// The file list's peer, for now an owner-data SysListView32 window in report view that keeps the
// selection TShellListView asks of it, so the program runs; the real view of the rows comes with
// the panes' own peers.
#include "framework/TShellListView.h"
#include "framework/win32/NativePeer.h"

#include <set>

namespace framework::win32 {
namespace {

class WinShellListPeer : public Peer<framework::ShellListPeer>, public ShellListListener
{
public:
    explicit WinShellListPeer(TShellListView &list)
        : Peer(list)
        , list_(list)
    {
        list_.rows().setListener(this);
    }
    ~WinShellListPeer() override { list_.rows().setListener(nullptr); }

    std::vector<int> selectedRows() const override { return {selection_.begin(), selection_.end()}; }
    int currentRow() const override { return current_; }
    void setSelection(const std::vector<int> &rows, int current) override
    {
        selection_ = std::set<int>(rows.begin(), rows.end());
        current_ = current;
    }
    TPoint scrollPosition() const override { return {}; }
    void setScrollPosition(TPoint) override {}
    void scrollToTop() override {}
    std::vector<int> columnWidths() const override { return widths_; }
    void setColumnWidths(const std::vector<int> &widths) override { widths_ = widths; }
    void editName(int) override {}
    void showProperties(int) override {}
    void setReading(bool) override {}

    void rowsAboutToBeReset() override {}
    void rowsReset() override
    {
        selection_.clear();
        current_ = -1;
    }

protected:
    WindowClass windowClass() const override
    {
        return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, L""};
    }

private:
    TShellListView &list_;
    std::set<int> selection_;
    int current_ = -1;
    std::vector<int> widths_;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::ShellListPeer> framework::backend::createShellListPeer(TShellListView &list)
{
    return std::make_unique<win32::WinShellListPeer>(list);
}
