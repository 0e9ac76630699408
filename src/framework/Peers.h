// The one narrow interface between the framework and a GUI toolkit. Every control owns a peer:
// the backend's object that shows it with a native window, paints it, and reports the user's
// input back through the control's "for the backend" methods. The framework keeps each
// control's state and decides every rule (completion, change events, alignment, the splitter,
// the panes' navigation); a peer only maps native events and properties onto it.
//
// Exactly one backend is linked into a program (framework/qt on Linux, framework/win32 on
// Windows; toolkit-free tests link a headless one). It defines the create...Peer functions at
// the end of this file. A peer is made in its control's constructor, when every property still
// has its initial value, and takes over what the control holds when it creates its native window.
#pragma once

#include "framework/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework {

class DesktopCommands;
class PaneMenu;
class ShellTreeNode;
class TApplication;
class TBitmap32;
class TComboBox;
class TControl;
class TEdit;
class TForm;
class TImage;
class TLabel;
class TPanel;
class TShellListView;
class TShellTreeView;
class TSplitter;
class TWinControl;

class ApplicationPeer
{
public:
    virtual ~ApplicationPeer() = default;

    // The running program's file, with its folder, in the system's 8-bit text.
    virtual std::string programFilePath() const = 0;
    // The show state the process was started with.
    virtual TShowState startupShowState() const = 0;

    // A modal message box owned by the application: caption, text, the stop icon and OK.
    virtual void showErrorBox(const std::string &caption, const std::string &text) = 0;

    // Handles every message waiting now; never waits for new ones.
    virtual void processMessages() = 0;
    // Waits until a message or a posted task comes (or a short while has passed), then handles
    // every message waiting, as processMessages does.
    virtual void waitForMessages() = 0;
    // Whether the message loop has been asked to end (the main form was closed) and has not
    // ended yet; a handler waiting for something then gives up.
    virtual bool quitRequested() const = 0;
    // Shows the main form in the start-up show state and handles messages until it is closed.
    virtual void run(TForm &mainForm) = 0;
    // Runs a task on the GUI thread from the message loop (or the message pump). Any thread may
    // call it; a task posted after the loop has ended may never run.
    virtual void post(std::function<void()> task) = 0;

    // The busy pointer over the whole application, on or off.
    virtual void setBusyCursor(bool busy) = 0;
};

class ControlPeer
{
public:
    virtual ~ControlPeer() = default;

    virtual bool handleAllocated() const = 0;
    // The native window's handle (a HWND on Windows, the window id elsewhere); 0 while none exists.
    virtual std::uintptr_t nativeHandle() const = 0;
    virtual void setBounds(const TRect &bounds) = 0; // in the parent's client coordinates
    virtual void setVisible(bool visible) = 0;
    virtual void setColor(TColor color) = 0;
    virtual void setFont(const TFont &font) = 0;
    virtual void setCursor(TCursor cursor) = 0;
    virtual void setAccessibleName(const std::string &name) = 0;
    virtual void setAccessibleDescription(const std::string &description) = 0;
    // The control is a link (TControl::IsLink): focus mark, Enter and Space, its accessible role.
    virtual void setLink(bool on) = 0;
    virtual void setTabStop(bool on) = 0;
    virtual bool focused() const = 0;
    virtual void setFocus() = 0;
};

class FormPeer : public ControlPeer
{
public:
    virtual void setCaption(const std::string &caption) = 0;
    // The client area's size at the window's normal size.
    virtual void setClientSize(TSize size) = 0;
    // Below this client height the content scrolls vertically (never horizontally).
    virtual void setMinimumContentHeight(int height) = 0;
    // The keyboard cycle: these controls, in this order (TForm::tabCycle()).
    virtual void setTabCycle(const std::vector<TControl *> &cycle) = 0;
};

class PanelPeer : public ControlPeer
{
public:
    // Drawn centred, under the children.
    virtual void setCaption(const std::string &caption) = 0;
};

class LabelPeer : public ControlPeer
{
public:
    virtual void setCaption(const std::string &caption) = 0;
    // The size text takes in the label's font (the label sizes itself to it).
    virtual TSize textExtent(const std::string &text) const = 0;
};

class EditPeer : public ControlPeer
{
public:
    virtual void setText(const std::string &text) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void selectAll() = 0;
    virtual void deselect() = 0;
};

// The text field of a combo box: its text, and the selection as byte offsets into it. With no
// selection, selectionLength is 0 and selectionStart is the caret. A selection made from right
// to left has the caret at its start (caretAtStart).
struct TComboField {
    std::string text;
    int selectionStart = 0;
    int selectionLength = 0;
    bool caretAtStart = false;
    friend bool operator==(const TComboField &, const TComboField &) = default;
};

class ComboBoxPeer : public ControlPeer
{
public:
    virtual void insertItem(int index, const std::string &text) = 0;
    virtual void clearItems() = 0;
    // The entry the list marks as current (-1: none); the field is set separately.
    virtual void setCurrentItem(int index) = 0;
    virtual void setField(const TComboField &field) = 0;
    virtual TComboField field() const = 0;
    virtual void setDropDownCount(int count) = 0;
};

class SplitterPeer : public ControlPeer
{
public:
    // The hatched line of a drag, at this left position in the parent's client coordinates.
    virtual void showDragLine(int left) = 0;
    virtual void hideDragLine() = 0;
    // While a drag runs, Escape reaches the splitter wherever the focus is.
    virtual void grabKeyboard(bool on) = 0;
};

class ImagePeer : public ControlPeer
{
public:
    // The picture changed, or how it is drawn: ask the image for it again (TImage::shownPicture).
    virtual void pictureChanged() = 0;
};

// The folder tree's native view of TShellTreeView's nodes (ShellTreeNodes.h). The view hears of
// every change to the nodes through ShellTreeListener and keeps its items in step.
class ShellTreePeer : public ControlPeer
{
public:
    virtual void setIndent(int pixels) = 0;
    virtual void expand(ShellTreeNode *node) = 0;
    // Expands these nodes, outermost first, as one change (a navigation's path): a view may lay
    // its rows out once instead of once per node. Nodes already expanded stay so.
    virtual void expandAll(const std::vector<ShellTreeNode *> &nodes)
    {
        for (ShellTreeNode *node : nodes)
            expand(node);
    }
    virtual void collapse(ShellTreeNode *node) = 0;
    virtual bool isExpanded(const ShellTreeNode *node) const = 0;
    // The selected node (the one that stands for the tree's folder); null for none.
    virtual void select(ShellTreeNode *node) = 0;
    virtual ShellTreeNode *selected() const = 0;
    // Scrolls so that node is the first visible line, or as near as scrolling reaches. A tree
    // that is hidden scrolls once it shows again.
    virtual void setTopItem(ShellTreeNode *node) = 0;
    virtual ShellTreeNode *topItem() const = 0;
    // Starts editing the node's name in place; the edit's end comes back as nativeRename.
    virtual void editName(ShellTreeNode *node) = 0;
    // Carries out a command of the node's context menu as the menu does, the tree brought up to
    // date afterwards as after the menu's command; Paste pastes into the node's folder. A command
    // that does not apply to the node does nothing (no box). The rule is the tree's
    // (TShellTreeView::runItemCommand); a backend whose system cannot paste by its own command
    // pastes here itself.
    virtual void runCommand(TItemCommand command, ShellTreeNode *node) = 0;
    // Scrolls node into view and tells where its name shows, in screen coordinates (where a menu
    // from the keyboard goes: keyboardMenuPoint); an empty rectangle when it has no line on screen.
    virtual TRect nodeOnScreen(ShellTreeNode *node) = 0;
    // The node a context menu is up for, while it is up (null: the menu has gone): a view may mark
    // it without moving the selection.
    virtual void markMenuNode(ShellTreeNode *) {}
};

// The file list's native view of TShellListView's rows (ShellListRows.h): an owner-data report
// view. What a shown row displays beyond its name (icon, size, type, date) the peer asks of a
// RowDetails (RowDetails.h), which reads it off the GUI thread; the rows keep only names, kinds
// and flags. A paint never reads an item.
class ShellListPeer : public ControlPeer
{
public:
    virtual std::vector<int> selectedRows() const = 0; // ascending
    virtual int currentRow() const = 0;                 // -1: none
    virtual void setSelection(const std::vector<int> &rows, int current) = 0;
    virtual TPoint scrollPosition() const = 0;
    virtual void setScrollPosition(TPoint position) = 0;
    virtual void scrollToTop() = 0;
    virtual std::vector<int> columnWidths() const = 0;
    virtual void setColumnWidths(const std::vector<int> &widths) = 0;
    virtual void editName(int row) = 0;
    // The shell's properties of a row's item, in a window that does not block the main window.
    virtual void showProperties(int row) = 0;
    // The rows are being read in the background (true) or are in (false).
    virtual void setReading(bool reading) = 0;
    // Carries out a command of the context menu as the menu does, on every one of these rows
    // together, the list read again afterwards as after the menu's command. For Paste, rows holds
    // the one folder row to paste into, or nothing for the list's own folder. A command that does
    // not apply to the rows does nothing (no box). The rule is the list's
    // (TShellListView::runItemCommand); a backend whose system cannot paste by its own command
    // pastes here itself.
    virtual void runCommand(TItemCommand command, const std::vector<int> &rows) = 0;
    // Scrolls row into view and tells where its name shows, in screen coordinates (where a menu
    // from the keyboard goes: keyboardMenuPoint); an empty rectangle when it has no line on screen.
    virtual TRect rowOnScreen(int row) = 0;
};

namespace backend {
std::unique_ptr<ApplicationPeer> createApplicationPeer(TApplication &application, int &argc, char **argv);
std::unique_ptr<FormPeer> createFormPeer(TForm &form);
std::unique_ptr<PanelPeer> createPanelPeer(TPanel &panel);
std::unique_ptr<LabelPeer> createLabelPeer(TLabel &label);
std::unique_ptr<EditPeer> createEditPeer(TEdit &edit);
std::unique_ptr<ComboBoxPeer> createComboBoxPeer(TComboBox &comboBox);
std::unique_ptr<SplitterPeer> createSplitterPeer(TSplitter &splitter);
std::unique_ptr<ImagePeer> createImagePeer(TImage &image);
std::unique_ptr<ShellTreePeer> createShellTreePeer(TShellTreeView &tree);
std::unique_ptr<ShellListPeer> createShellListPeer(TShellListView &list);

// Shows a pane's context menu at screenAt (screen coordinates), owned by the pane's window,
// until the user chooses a command (its id) or closes the menu (0). While it is up, entries the
// disk's answer enables become enabled in it (PaneMenu::setChanged). On Windows the menu shown
// is the shell's own (PaneMenu::commands()->nativeMenu()).
unsigned showCommandMenu(TWinControl &pane, PaneMenu &menu, TPoint screenAt);
// The desktop's part of the commands; null where the system's commands do it all.
DesktopCommands *desktopCommands();
} // namespace backend

} // namespace framework
