// The two shell panes, linked as the main window links them, on a form of their own over a
// temporary folder (WinTempFolder: inside Wine's private prefix). Tests drive the real controls
// with messages and read back what the controls hold: items, texts, states, the selection; the
// node store and the rows are what those must mirror.
#pragma once

#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "shell/Namespace.h"

#include "Win32TestSupport.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace panetest {

using framework::ShellTreeNode;
using framework::TShellListView;
using framework::TShellTreeView;
using win32test::pump;

// A form with a tree on the left and a list on the right, linked to each other.
struct Panes {
    Panes()
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(640, 320);
        tree = new TShellTreeView(form.get());
        tree->setBounds(0, 0, 260, 320);
        tree->setTabOrder(0);
        list = new TShellListView(form.get());
        list->setBounds(260, 0, 380, 320);
        list->setTabOrder(1);
        tree->setShellListView(list);
        list->setShellTreeView(tree);
    }
    // As the layout does: the list reads the desktop, then the tree loads; then the form shows.
    void loadAndShow()
    {
        list->loaded();
        tree->loaded();
        show();
    }
    void show()
    {
        form->Show();
        pump();
    }

    std::unique_ptr<framework::TForm> form;
    TShellTreeView *tree = nullptr;
    TShellListView *list = nullptr;
};

// Runs the message loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()> &condition, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(10);
    }
}

class ShellPanesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        panes.reset();
        pump();
    }

    // A path below the temporary folder (below base, where a test sets one); relative parts
    // use '/'.
    std::string path(const std::string &relative) const
    {
        std::string whole = base + relative;
        while (!whole.empty() && whole.back() == '/')
            whole.pop_back();
        std::replace(whole.begin(), whole.end(), '/', '\\');
        return whole.empty() ? files.root() : files.path(whole);
    }
    shell::ItemIdList idOf(const std::string &relative) const
    {
        const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(path(relative));
        EXPECT_TRUE(id) << relative;
        return id.value_or(shell::ItemIdList());
    }
    bool isFolder(const shell::ItemIdList &id, const std::string &relative) const
    {
        return shell::Namespace::sameObject(id, idOf(relative));
    }
    // Builds the given items: folders end in '/'.
    void build(const std::vector<std::string> &items) const
    {
        for (const std::string &item : items) {
            std::string relative = base + item;
            std::replace(relative.begin(), relative.end(), '/', '\\');
            if (!relative.empty() && relative.back() == '\\')
                files.mkdir(relative.substr(0, relative.size() - 1));
            else
                files.write(relative, "content");
        }
    }

    TShellTreeView &tree() const { return *panes->tree; }
    TShellListView &list() const { return *panes->list; }
    HWND treeWindow() const { return win32test::hwndOf(panes->tree); }
    HWND listWindow() const { return win32test::hwndOf(panes->list); }
    ShellTreeNode *nodeFor(const std::string &relative) const { return tree().nodes().loadedNodeFor(idOf(relative)); }

    // The tree control's own items.
    HTREEITEM next(HTREEITEM item, UINT how) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(treeWindow(), TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    }
    TVITEMW itemData(HTREEITEM item, UINT mask, wchar_t *text = nullptr, int room = 0) const
    {
        TVITEMW data{};
        data.mask = mask | TVIF_HANDLE;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = room;
        SendMessageW(treeWindow(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        return data;
    }
    ShellTreeNode *nodeOfItem(HTREEITEM item) const
    {
        return item ? reinterpret_cast<ShellTreeNode *>(itemData(item, TVIF_PARAM).lParam) : nullptr;
    }
    std::string textOfItem(HTREEITEM item) const
    {
        wchar_t text[MAX_PATH] = {};
        itemData(item, TVIF_TEXT, text, MAX_PATH);
        return testsupport::narrow(text);
    }
    // The control's item that carries the node, found by walking all its items.
    HTREEITEM itemOf(const ShellTreeNode *node) const
    {
        const std::function<HTREEITEM(HTREEITEM)> search = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = next(item, TVGN_NEXT)) {
                if (nodeOfItem(item) == node)
                    return item;
                if (HTREEITEM found = search(next(item, TVGN_CHILD)))
                    return found;
            }
            return nullptr;
        };
        return node ? search(next(nullptr, TVGN_ROOT)) : nullptr;
    }
    std::vector<std::string> childTexts(const ShellTreeNode *node) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = next(itemOf(node), TVGN_CHILD); item; item = next(item, TVGN_NEXT))
            texts.push_back(textOfItem(item));
        return texts;
    }
    bool expandedInControl(const ShellTreeNode *node) const
    {
        const HTREEITEM item = itemOf(node);
        return item && (SendMessageW(treeWindow(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED);
    }
    ShellTreeNode *selectedInControl() const { return nodeOfItem(next(nullptr, TVGN_CARET)); }
    ShellTreeNode *firstVisibleInControl() const { return nodeOfItem(next(nullptr, TVGN_FIRSTVISIBLE)); }

    // Where the control's items differ from the nodes (each read node's children, in order, by
    // node and text); empty when they mirror them.
    std::string mirrorMismatch() const
    {
        std::string problems;
        const std::function<void(const ShellTreeNode *, HTREEITEM)> compare = [&](const ShellTreeNode *node, HTREEITEM first) {
            HTREEITEM item = first;
            for (const ShellTreeNode *child : node->children()) {
                if (!item) {
                    problems += "missing item for " + tree().displayName(child) + "; ";
                    return;
                }
                if (nodeOfItem(item) != child || textOfItem(item) != tree().displayName(child))
                    problems += "item " + textOfItem(item) + " stands where " + tree().displayName(child) + " belongs; ";
                compare(child, next(item, TVGN_CHILD));
                item = next(item, TVGN_NEXT);
            }
            if (item)
                problems += "extra item " + textOfItem(item) + "; ";
        };
        compare(tree().nodes().top(), next(nullptr, TVGN_ROOT));
        return problems;
    }

    // The list control's own rows.
    int rowCountInControl() const { return static_cast<int>(SendMessageW(listWindow(), LVM_GETITEMCOUNT, 0, 0)); }
    std::string cellText(int row, int column) const
    {
        wchar_t text[MAX_PATH] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(listWindow(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return testsupport::narrow(text);
    }
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < rowCountInControl(); ++row)
            names.push_back(cellText(row, 0));
        return names;
    }
    // The row whose shown name starts with the given name (a hidden extension may follow).
    int rowNamed(const std::string &name) const
    {
        for (int row = 0; row < rowCountInControl(); ++row) {
            const std::string shown = cellText(row, 0);
            if (shown == name || (shown.rfind(name, 0) == 0 && shown[name.size()] == '.'))
                return row;
        }
        return -1;
    }
    int focusedRowInControl() const
    {
        return static_cast<int>(SendMessageW(listWindow(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
    std::vector<int> selectedRowsInControl() const
    {
        std::vector<int> rows;
        for (int row = -1;;) {
            row = static_cast<int>(SendMessageW(listWindow(), LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
            if (row < 0)
                return rows;
            rows.push_back(row);
        }
    }
    // As a click on a row does: it alone is selected and it is the current row.
    void clickRow(int row) const
    {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
        SendMessageW(listWindow(), LVM_SETSELECTIONMARK, 0, row);
        pump();
    }

    testsupport::WinTempFolder files;
    std::string base; // a folder of the temporary folder that paths start from; ends in '/'
    std::unique_ptr<Panes> panes = std::make_unique<Panes>();
};

} // namespace panetest
