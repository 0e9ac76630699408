// The panes' input on the real Qt views: the shared cases, each input sent as the user sends it
// (keys, right-clicks and double-clicks through QTest; the Menu key as the platform reports it),
// the action seen before it is carried out.
#include "framework/PaneInput.h"
#include "framework/Peers.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/qt/ControlWidgets.h"
#include "shared/PaneInputCases.h"
#include "shell/Namespace.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

using framework::TKey;
using framework::TPaneAction;
using framework::TPaneKind;
using sharedcases::PaneGesture;
using sharedcases::PaneInputCase;

namespace {

Qt::Key qtKeyOf(TKey key)
{
    switch (key) {
    case TKey::C: return Qt::Key_C;
    case TKey::X: return Qt::Key_X;
    case TKey::V: return Qt::Key_V;
    case TKey::Delete: return Qt::Key_Delete;
    case TKey::F2: return Qt::Key_F2;
    case TKey::F5: return Qt::Key_F5;
    case TKey::F10: return Qt::Key_F10;
    case TKey::Enter: return Qt::Key_Return;
    case TKey::Backspace: return Qt::Key_Backspace;
    default: return Qt::Key_unknown;
    }
}

Qt::KeyboardModifiers modifiersOf(framework::TShiftState shift)
{
    Qt::KeyboardModifiers modifiers;
    if (shift.Shift)
        modifiers |= Qt::ShiftModifier;
    if (shift.Ctrl)
        modifiers |= Qt::ControlModifier;
    if (shift.Alt)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

class QtPaneInput : public ::testing::Test
{
protected:
    QtPaneInput()
    {
        for (const std::string &entry : sharedcases::kPaneInputTree) {
            if (entry.back() == '/')
                files.mkdir(entry.substr(0, entry.size() - 1));
            else
                files.write(entry);
        }
        form.setClientSize(700, 400);
        list = new framework::TShellListView(&form);
        list->setAlign(framework::TAlign::alLeft);
        list->setWidth(350);
        list->rows().setReadWait(60000);
        tree = new framework::TShellTreeView(&form);
        tree->setAlign(framework::TAlign::alClient);
    }

    void show()
    {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&form)));
        tree->loaded();
        list->setFolder(idOf("."));
    }
    shell::ItemIdList idOf(const std::string &relative) const
    {
        return shell::Namespace::parsePath(relative == "." ? files.root() : files.path(relative))
            .value_or(shell::ItemIdList());
    }
    QTableView *listView() const { return framework::qt::listViewOf(list); }
    QTreeView *treeView() const { return framework::qt::treeViewOf(tree); }
    int row(const std::string &name) const { return list->rows().rowOfKey(framework::listRowKey(shell::ItemKind::FileSystem, name)); }
    framework::ShellTreeNode *node(const std::string &relative) const { return tree->nodes().loadedNodeFor(idOf(relative)); }
    QAbstractItemView *viewOf(TPaneKind pane) const
    {
        return pane == TPaneKind::List ? static_cast<QAbstractItemView *>(listView()) : treeView();
    }
    // Where the item shows in its view, in the viewport's coordinates.
    QRect itemRect(TPaneKind pane, const std::string &name) const
    {
        if (pane == TPaneKind::List)
            return listView()->visualRect(listView()->model()->index(row(name), 0));
        const std::string wanted = name;
        const std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &at) -> QModelIndex {
            const auto *model = treeView()->model();
            for (int r = 0; r < model->rowCount(at); ++r) {
                const QModelIndex child = model->index(r, 0, at);
                if (child.data().toString().toStdString() == wanted.substr(wanted.rfind('/') + 1))
                    return child;
                if (!treeView()->isExpanded(child))
                    continue;
                if (const QModelIndex deeper = find(child); deeper.isValid())
                    return deeper;
            }
            return {};
        };
        return treeView()->visualRect(find(QModelIndex()));
    }
    QLineEdit *openEditor(TPaneKind pane) const
    {
        for (QLineEdit *editor : viewOf(pane)->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    std::vector<std::string> selectedNames() const
    {
        std::vector<std::string> names;
        for (const int r : list->listPeer()->selectedRows())
            names.emplace_back(list->rows().rawName(r));
        return names;
    }

    void feed(const PaneInputCase &c)
    {
        QAbstractItemView *view = viewOf(c.pane);
        switch (c.gesture) {
        case PaneGesture::Key:
            if (c.key == TKey::Menu) {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
                QCoreApplication::sendEvent(view->viewport(), &event);
            } else {
                QTest::keyClick(view, qtKeyOf(c.key), modifiersOf(c.shift));
            }
            return;
        case PaneGesture::RightClick: {
            // As the X11 platform has it: the press, the menu's event, the release.
            const QPoint at = c.on.empty() ? QPoint(5, view->viewport()->height() - 5) : itemRect(c.pane, c.on).center();
            QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view->viewport(), &event);
            QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
            return;
        }
        case PaneGesture::DoubleClick: {
            const QPoint at = itemRect(c.pane, c.on).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        }
    }

    testsupport::TempTree files;
    framework::TForm form;
    framework::TShellListView *list = nullptr;
    framework::TShellTreeView *tree = nullptr;
    sharedcases::PaneActionRecorder seen;
};

TEST_F(QtPaneInput, EveryInputLeadsToItsActionOnItsItems)
{
    show();
    for (const PaneInputCase &c : sharedcases::paneInputCases()) {
        SCOPED_TRACE(c.what);
        if (c.pane == TPaneKind::List) {
            std::vector<int> rows;
            for (const std::string &name : c.selected)
                rows.push_back(row(name));
            list->listPeer()->setSelection(rows, rows.empty() ? -1 : rows.back());
        } else if (c.selected.empty()) {
            tree->treePeer()->select(nullptr);
            ASSERT_EQ(tree->Selected(), nullptr);
        } else {
            tree->setPath(files.path(c.selected.front()));
            ASSERT_EQ(tree->Selected(), node(c.selected.front()));
        }
        viewOf(c.pane)->setFocus();
        seen.forget();
        feed(c);
        EXPECT_EQ(seen.count, c.action == TPaneAction::None ? 0 : 1);
        EXPECT_EQ(seen.action, c.action);
        std::vector<shell::ItemIdList> target;
        for (const std::string &name : c.target)
            target.push_back(idOf(name));
        EXPECT_EQ(seen.items, target);
        if (c.selectedAfter) {
            if (c.pane == TPaneKind::List) {
                EXPECT_EQ(selectedNames(), *c.selectedAfter);
            } else {
                EXPECT_EQ(tree->Selected(), node(c.selectedAfter->front()));
            }
        }
        EXPECT_EQ(openEditor(c.pane), nullptr) << "no view edits a name on its own";
        if (QLineEdit *editor = openEditor(c.pane))
            QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(list->folder(), idOf(".")) << "no view opens a folder on its own";
        if (!c.menuOn.empty()) {
            const QPoint at = viewOf(c.pane)->viewport()->mapFromGlobal(QPoint(seen.menuAt.X, seen.menuAt.Y));
            EXPECT_TRUE(itemRect(c.pane, c.menuOn).contains(at)) << "at " << at.x() << "," << at.y();
        }
    }
}

} // namespace
