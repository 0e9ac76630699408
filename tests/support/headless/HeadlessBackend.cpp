#include "headless/HeadlessBackend.h"

#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"

#include <algorithm>
#include <chrono>

namespace headless {
namespace {

// Every control of the form gets its "native window", parents first, as a toolkit creates them
// at the first show; each hears of it once.
void allocate(TControl &control)
{
    auto *native = dynamic_cast<HeadlessControl *>(control.peer());
    if (native && !native->allocated) {
        native->allocated = true;
        control.handleCreated();
    }
    if (auto *parent = dynamic_cast<TWinControl *>(&control)) {
        for (TControl *child : parent->Controls())
            allocate(*child);
    }
}

// Whether node is among rows first..last of parent, or below one of them.
bool isUnder(const ShellTreeNode *node, const ShellTreeNode *parent, int first, int last)
{
    for (const ShellTreeNode *n = node; n; n = n->parent()) {
        if (n->parent() == parent && n->row() >= first && n->row() <= last)
            return true;
    }
    return false;
}

} // namespace

MenuChooser &menuChooser()
{
    static MenuChooser chooser;
    return chooser;
}

DesktopCommands *&desktop()
{
    static DesktopCommands *commands = nullptr;
    return commands;
}

void setMenuChooser(MenuChooser chooser)
{
    menuChooser() = std::move(chooser);
}

int &menusShownByPanes()
{
    static int shown = 0;
    return shown;
}

void setDesktopCommands(DesktopCommands *commands)
{
    desktop() = commands;
}

const void *&focusedPeer()
{
    static const void *peer = nullptr;
    return peer;
}

void ApplicationPeer::processMessages()
{
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        framework::runGuarded(task);
    }
}

void ApplicationPeer::run(TForm &mainForm)
{
    mainForm.Show();
    processMessages();
}

void ApplicationPeer::waitForMessages()
{
    {
        std::unique_lock lock(mutex_);
        posted_.wait_for(lock, std::chrono::milliseconds(50), [this] { return !tasks_.empty(); });
    }
    processMessages();
}

void ApplicationPeer::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

void FormPeer::setVisible(bool on)
{
    visible = on;
    if (on) {
        allocate(form_);
        form_.nativeActivated();
    }
}

void FormPeer::setClientSize(TSize size)
{
    clientSize = size;
    if (!reportsContent)
        return;
    const bool scrolls = size.Height < minimumContentHeight;
    form_.nativeContentResized({size.Width - (scrolls ? scrollBarWidth : 0), std::max(size.Height, minimumContentHeight)});
}

ShellTreePeer::ShellTreePeer(TShellTreeView &tree)
    : tree_(tree)
{
    tree_.nodes().setListener(this);
}

void ShellTreePeer::expand(ShellTreeNode *node)
{
    if (tree_.nativeExpanding(node))
        expanded.insert(node);
}

TRect ShellTreePeer::nodeOnScreen(ShellTreeNode *node)
{
    // One line for every node, indented by its depth.
    int depth = 0;
    for (const ShellTreeNode *up = node; up && up->parent(); up = up->parent())
        ++depth;
    return node ? TRect{depth * indent, 40, 120, 18} : TRect{};
}

void ShellTreePeer::select(ShellTreeNode *node)
{
    if (node == selectedNode)
        return;
    selectedNode = node;
    tree_.nativeSelectionChanged(node);
}

void ShellTreePeer::nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last)
{
    for (auto it = expanded.begin(); it != expanded.end();) {
        if (isUnder(*it, parent, first, last))
            it = expanded.erase(it);
        else
            ++it;
    }
    if (top && isUnder(top, parent, first, last))
        top = nullptr;
    if (editing && isUnder(editing, parent, first, last))
        editing = nullptr;
    // As a native tree does: the selection moves to the parent of the rows that go.
    if (selectedNode && isUnder(selectedNode, parent, first, last)) {
        selectedNode = parent == tree_.nodes().top() ? nullptr : parent;
        tree_.nativeSelectionChanged(selectedNode);
    }
}

ShellListPeer::ShellListPeer(TShellListView &list)
    : list_(list)
{
    list_.rows().setListener(this);
}

void ShellListPeer::setSelection(const std::vector<int> &rows, int currentRow)
{
    std::vector<int> changed;
    std::set<int> next(rows.begin(), rows.end());
    for (int row : selection) {
        if (!next.count(row))
            changed.push_back(row);
    }
    for (int row : next) {
        if (!selection.count(row))
            changed.push_back(row);
    }
    selection = std::move(next);
    if (currentRow != current) {
        if (current >= 0)
            changed.push_back(current);
        current = currentRow;
        if (current >= 0)
            changed.push_back(current);
    }
    if (!changed.empty())
        list_.nativeRowsChanged(changed, TItemChange::ctState);
}

void ShellListPeer::rowsReset()
{
    selection.clear();
    current = -1;
}

} // namespace headless

namespace framework::backend {

std::unique_ptr<framework::ApplicationPeer> createApplicationPeer(TApplication &, int &argc, char **argv)
{
    return std::make_unique<headless::ApplicationPeer>(argc > 0 ? argv[0] : "");
}
std::unique_ptr<framework::FormPeer> createFormPeer(TForm &form)
{
    return std::make_unique<headless::FormPeer>(form);
}
std::unique_ptr<framework::PanelPeer> createPanelPeer(TPanel &)
{
    return std::make_unique<headless::PanelPeer>();
}
std::unique_ptr<framework::LabelPeer> createLabelPeer(TLabel &)
{
    return std::make_unique<headless::LabelPeer>();
}
std::unique_ptr<framework::EditPeer> createEditPeer(TEdit &)
{
    return std::make_unique<headless::EditPeer>();
}
std::unique_ptr<framework::ComboBoxPeer> createComboBoxPeer(TComboBox &)
{
    return std::make_unique<headless::ComboBoxPeer>();
}
std::unique_ptr<framework::SplitterPeer> createSplitterPeer(TSplitter &)
{
    return std::make_unique<headless::SplitterPeer>();
}
std::unique_ptr<framework::ImagePeer> createImagePeer(TImage &)
{
    return std::make_unique<headless::ImagePeer>();
}
std::unique_ptr<framework::ShellTreePeer> createShellTreePeer(TShellTreeView &tree)
{
    return std::make_unique<headless::ShellTreePeer>(tree);
}
std::unique_ptr<framework::ShellListPeer> createShellListPeer(TShellListView &list)
{
    return std::make_unique<headless::ShellListPeer>(list);
}

unsigned showCommandMenu(TWinControl &, PaneMenu &menu, TPoint)
{
    ++headless::menusShownByPanes();
    const headless::MenuChooser &chooser = headless::menuChooser();
    return chooser ? chooser(menu) : 0;
}
DesktopCommands *desktopCommands()
{
    return headless::desktop();
}

} // namespace framework::backend
