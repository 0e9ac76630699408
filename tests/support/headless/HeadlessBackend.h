// A backend without windows for the toolkit-free tests: every peer keeps what the framework gives
// it, so a test can run the framework's rules through the real controls and read what a native
// control would show. A form's controls get their "native windows" when the form is first shown;
// posted tasks run in ProcessMessages.
#pragma once

#include "framework/PaneCommands.h"
#include "framework/Peers.h"
#include "framework/ShellListRows.h"
#include "framework/ShellTreeNodes.h"
#include "framework/TControl.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace headless {

using namespace framework;

// The peer that has the keyboard focus in this process's headless world.
const void *&focusedPeer();

// The state that all control peers share, kept outside the Peer template so that allocate can
// reach it by one dynamic_cast, whatever interface the peer implements.
class HeadlessControl
{
public:
    // Set when the form is first shown; hiding the form does not clear it.
    bool allocated = false;
    TRect bounds;
    bool visible = true;
    TColor color = 0;
    TFont font;
    TCursor cursor = TCursor::crDefault;
    std::string accessibleName;
    std::string accessibleDescription;
    bool link = false;
    bool tabStop = false;
};

// The peer of a control; a test reads it through peerOf().
template <typename Interface>
class Peer : public Interface, public HeadlessControl
{
public:
    bool handleAllocated() const override { return allocated; }
    // The object's own address serves as a handle that is unique among living peers; it is 0 until
    // the form is shown, as with a real window.
    std::uintptr_t nativeHandle() const override { return allocated ? reinterpret_cast<std::uintptr_t>(this) : 0; }
    void setBounds(const TRect &r) override { bounds = r; }
    // Just records the flag; FormPeer overrides it, because showing a form also allocates and
    // activates.
    void setVisible(bool on) override { visible = on; }
    void setColor(TColor c) override { color = c; }
    void setFont(const TFont &f) override { font = f; }
    void setCursor(TCursor c) override { cursor = c; }
    void setAccessibleName(const std::string &name) override { accessibleName = name; }
    void setAccessibleDescription(const std::string &text) override { accessibleDescription = text; }
    void setLink(bool on) override { link = on; }
    void setTabStop(bool on) override { tabStop = on; }
    // Both focus methods convert to HeadlessControl first. With several base classes the address
    // of that part can differ from this, and a plain pointer to void would not correct for it. A
    // test that compares with focusedPeer() needs the same conversion.
    bool focused() const override { return focusedPeer() == static_cast<const HeadlessControl *>(this); }
    void setFocus() override { focusedPeer() = static_cast<const HeadlessControl *>(this); }
};

class ApplicationPeer : public framework::ApplicationPeer
{
public:
    explicit ApplicationPeer(std::string programFile)
        : programFile_(std::move(programFile))
    {
    }
    std::string programFilePath() const override { return programFile_; }
    TShowState startupShowState() const override { return TShowState::Normal; }
    void showErrorBox(const std::string &caption, const std::string &text) override { boxes.emplace_back(caption, text); }
    void processMessages() override;
    void waitForMessages() override;
    bool quitRequested() const override { return quit; }
    void run(TForm &mainForm) override;
    void post(std::function<void()> task) override;
    void setBusyCursor(bool on) override { busy = on; }

    std::vector<std::pair<std::string, std::string>> boxes;
    bool busy = false;
    bool quit = false; // as if the main form had been closed

private:
    std::string programFile_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

// Keeps what the form sets and plays the native side on show and resize. Changing the minimum
// height reports nothing by itself; it counts from the next setClientSize.
class FormPeer : public Peer<framework::FormPeer>
{
public:
    explicit FormPeer(TForm &form)
        : form_(form)
    {
    }
    void setVisible(bool on) override;
    void setCaption(const std::string &text) override { caption = text; }
    void setClientSize(TSize size) override;
    void setMinimumContentHeight(int height) override { minimumContentHeight = height; }
    void setTabCycle(const std::vector<TControl *> &controls) override { cycle = controls; }

    std::string caption;
    TSize clientSize;
    int minimumContentHeight = 0;
    // Like a shown native window: a new client size comes back at once as the content's size,
    // less a vertical scroll bar where the client area is lower than the content's minimum.
    bool reportsContent = false;
    // Taken off the reported width when the content is higher than the client area; a test may
    // change it.
    int scrollBarWidth = 16;
    std::vector<TControl *> cycle;

private:
    TForm &form_;
};

class PanelPeer : public Peer<framework::PanelPeer>
{
public:
    void setCaption(const std::string &text) override { caption = text; }
    std::string caption;
};

// The extent counts bytes and not characters: "abc" is 18 pixels wide, and a two-byte letter such
// as é takes 12. An empty text still has the height of 13.
class LabelPeer : public Peer<framework::LabelPeer>
{
public:
    void setCaption(const std::string &text) override { caption = text; }
    // Six pixels a byte, 13 high: enough for tests of the sizing rule.
    TSize textExtent(const std::string &text) const override { return {static_cast<int>(text.size()) * 6, 13}; }
    std::string caption;
};

class EditPeer : public Peer<framework::EditPeer>
{
public:
    void setText(const std::string &value) override { text = value; }
    void setReadOnly(bool on) override { readOnly = on; }
    // The flag tells which of the two calls came last; setText leaves it alone.
    void selectAll() override { allSelected = true; }
    void deselect() override { allSelected = false; }
    std::string text;
    bool readOnly = false;
    bool allSelected = false;
};

class ComboBoxPeer : public Peer<framework::ComboBoxPeer>
{
public:
    // The index must lie between 0 and items.size(), where the size itself appends; the iterator
    // arithmetic checks nothing.
    void insertItem(int index, const std::string &text) override { items.insert(items.begin() + index, text); }
    // Only the items go; current and shownField keep their values until they are set again.
    void clearItems() override { items.clear(); }
    void setCurrentItem(int index) override { current = index; }
    void setField(const TComboField &value) override { shownField = value; }
    // Gives back the field last set. A test that plays the user's typing can change shownField
    // directly.
    TComboField field() const override { return shownField; }
    void setDropDownCount(int count) override { dropDownCount = count; }
    std::vector<std::string> items;
    int current = -1;
    TComboField shownField;
    int dropDownCount = 8;
};

class SplitterPeer : public Peer<framework::SplitterPeer>
{
public:
    void showDragLine(int left) override { line = left; }
    // A left of -1 stands for no line shown, which is also the state at the start.
    void hideDragLine() override { line = -1; }
    void grabKeyboard(bool on) override { grabbed = on; }
    int line = -1;
    bool grabbed = false;
};

class ImagePeer : public Peer<framework::ImagePeer>
{
public:
    // Counts the calls, so a test can tell a repeated notice from a single one.
    void pictureChanged() override { ++changes; }
    int changes = 0;
};

class ShellTreePeer : public Peer<framework::ShellTreePeer>, public ShellTreeListener
{
public:
    explicit ShellTreePeer(TShellTreeView &tree);
    void setIndent(int pixels) override { indent = pixels; }
    void expand(ShellTreeNode *node) override;
    void collapse(ShellTreeNode *node) override { expanded.erase(node); }
    bool isExpanded(const ShellTreeNode *node) const override { return expanded.count(node) != 0; }
    void select(ShellTreeNode *node) override;
    ShellTreeNode *selected() const override { return selectedNode; }
    void setTopItem(ShellTreeNode *node) override { top = node; }
    ShellTreeNode *topItem() const override { return top; }
    void editName(ShellTreeNode *node) override { editing = node; }
    void runCommand(TItemCommand command, ShellTreeNode *node) override { commands.push_back({command, node}); }
    TRect nodeOnScreen(ShellTreeNode *node) override;
    void markMenuNode(ShellTreeNode *node) override { menuMarked.push_back(node); }

    void nodesAboutToBeInserted(ShellTreeNode *, int, int) override {}
    void nodesInserted(ShellTreeNode *, int, int) override {}
    void nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last) override;
    void nodesRemoved(ShellTreeNode *, int, int) override {}
    void childrenAboutToBeReordered(ShellTreeNode *) override {}
    void childrenReordered(ShellTreeNode *) override {}
    void nodeChanged(ShellTreeNode *) override {}
    void expandButtonsChanged(const std::vector<ShellTreeNode *> &) override {}

    int indent = 0;
    std::set<const ShellTreeNode *> expanded;
    ShellTreeNode *selectedNode = nullptr;
    ShellTreeNode *top = nullptr;
    ShellTreeNode *editing = nullptr;
    struct Command {
        TItemCommand command;
        ShellTreeNode *node;
    };
    std::vector<Command> commands; // what runCommand was asked, in order
    std::vector<ShellTreeNode *> menuMarked; // what markMenuNode was told, in order

private:
    TShellTreeView &tree_;
};

class ShellListPeer : public Peer<framework::ShellListPeer>, public ShellListListener
{
public:
    explicit ShellListPeer(TShellListView &list);
    std::vector<int> selectedRows() const override { return {selection.begin(), selection.end()}; }
    int currentRow() const override { return current; }
    void setSelection(const std::vector<int> &rows, int currentRow) override;
    TPoint scrollPosition() const override { return scroll; }
    void setScrollPosition(TPoint position) override { scroll = position; }
    void scrollToTop() override { scroll = {}; }
    std::vector<int> columnWidths() const override { return widths; }
    void setColumnWidths(const std::vector<int> &values) override { widths = values; }
    void editName(int row) override { editing = row; }
    void showProperties(int row) override { propertiesShown.push_back(row); }
    void setReading(bool on) override { reading = on; }
    void runCommand(TItemCommand command, const std::vector<int> &rows) override { commands.push_back({command, rows}); }
    // Every row is kRowHeight high, from the top of the screen, and kRowWidth wide.
    TRect rowOnScreen(int row) override { return {0, row * kRowHeight, kRowWidth, kRowHeight}; }
    static constexpr int kRowHeight = 18;
    static constexpr int kRowWidth = 200;

    // Nothing to do beforehand; the old selection stays readable until rowsReset.
    void rowsAboutToBeReset() override {}
    void rowsReset() override;

    std::set<int> selection;
    int current = -1;
    TPoint scroll;
    std::vector<int> widths{220, 80, 140, 130};
    int editing = -1;
    std::vector<int> propertiesShown;
    bool reading = false;
    struct Command {
        TItemCommand command;
        std::vector<int> rows;
    };
    std::vector<Command> commands; // what runCommand was asked, in order

private:
    TShellListView &list_;
};

// What a shown context menu chooses: the test's stand-in for the user, given the menu as it
// comes up (no chooser: the menu closes with nothing chosen). Menus shown are counted.
using MenuChooser = std::function<unsigned(PaneMenu &menu)>;
void setMenuChooser(MenuChooser chooser);
MenuChooser &menuChooser();
int &menusShownByPanes();
// The desktop's part of the commands the panes use (none by default).
void setDesktopCommands(DesktopCommands *commands);
DesktopCommands *&desktop();

// The peer of a control, as its headless type.
template <typename PeerType>
PeerType &peerOf(const TControl *control)
{
    // The cast to a reference throws std::bad_cast when the peer is of another type, so a wrong
    // PeerType fails at once. The control and its peer must not be null, since both are
    // dereferenced.
    return dynamic_cast<PeerType &>(*control->peer());
}

} // namespace headless
