// The tree's branch area drawn from its innermost column only must look exactly as the toolkit
// draws it, in every state a row's expand button can be in.
#include "framework/qt/TreeBranches.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A tree view that can draw its branch area in two ways, so that the same rows in the same state
// can be painted by both and compared.
class BranchesView : public QTreeView
{
public:
    bool innermostOnly = false;
    // Counts the rows that the innermost drawing accepted. It is mutable because drawBranches is
    // const.
    mutable int drawnInnermost = 0;

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        if (innermostOnly) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            // A false result means the row was declined and falls through to the toolkit. After a
            // true one the early return keeps the toolkit from painting over the result, which
            // would hide any difference.
            if (framework::qt::drawInnermostBranch(*this, *painter, rect, index, option)) {
                ++drawnInnermost;
                return;
            }
        }
        QTreeView::drawBranches(painter, rect, index);
    }
};

// Six levels of three folders; along the middle one every level is open. Each level's first
// folder has a closed child of its own, the last none.
void fill(QStandardItem *parent, int level)
{
    for (int i = 0; i < 3; ++i) {
        auto *item = new QStandardItem(QStringLiteral("level %1 item %2").arg(level).arg(i));
        parent->appendRow(item);
        // On level 5 the middle folder gets no children, which ends the recursion. The first
        // folder gets its hidden child on that level too.
        if (level < 5 && i == 1)
            fill(item, level + 1);
        else if (i == 0)
            item->appendRow(new QStandardItem(QStringLiteral("hidden child")));
    }
}

class TreeBranches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fill(model.invisibleRootItem(), 0);
        view.setModel(&model);
        view.setHeaderHidden(true);
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(320, 400);
        view.expandAll();
        // The invalid index stands for the root, so the first pass handles the top level and each
        // further pass goes down into the middle folder. It stops after level 5, whose middle
        // folder is empty. With 3 rows open on each of 6 levels, 18 rows remain.
        for (QModelIndex level; ; level = model.index(1, 0, level)) {
            view.collapse(model.index(0, 0, level)); // each level's first folder stays closed
            if (!model.hasChildren(model.index(1, 0, level)))
                break;
        }
        view.setCurrentIndex(deepest());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QModelIndex deepest() const
    {
        // Follows row 1 downwards until it has no such child, which for this model ends at "level
        // 5 item 1".
        QModelIndex at = model.index(1, 0);
        while (model.index(1, 0, at).isValid())
            at = model.index(1, 0, at);
        return at;
    }

    // The viewport drawn the toolkit's way and from the innermost column only.
    void expectSamePicture(const char *state)
    {
        SCOPED_TRACE(state);
        view.innermostOnly = false;
        const QImage toolkit = view.viewport()->grab().toImage();
        view.innermostOnly = true;
        view.drawnInnermost = 0;
        const QImage innermost = view.viewport()->grab().toImage();
        // Equal pictures prove nothing if every row was declined and the toolkit drew both. The
        // counter is reset just before the second grab, so at least five rows must have been
        // accepted in it.
        EXPECT_GT(view.drawnInnermost, 4) << "the rows were not drawn from their innermost column";
        EXPECT_TRUE(toolkit == innermost);
    }

    void hoverAt(QPoint pos)
    {
        // The event goes straight to the viewport and is handled before sendEvent returns, so the
        // hover state is in place for the next grab without moving the real pointer.
        QWidget *viewport = view.viewport();
        QHoverEvent move(QEvent::HoverMove, pos, viewport->mapToGlobal(pos), QPointF(-1, -1));
        QApplication::sendEvent(viewport, &move);
    }

    QStandardItemModel model;
    BranchesView view;
};

TEST_F(TreeBranches, InnermostColumnAloneDrawsWhatTheToolkitDraws)
{
    if (view.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "drawn the toolkit's way with the style " << view.style()->name().toStdString();

    expectSamePicture("unfocused, the deepest row selected");

    view.activateWindow();
    view.setFocus(Qt::OtherFocusReason);
    // Activation comes from the window system and may arrive later, so the focus has to be waited
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    expectSamePicture("focused");

    // The innermost drawing does not tell the style where the pointer is: the style must draw a
    // button the same with the pointer on it or not.
    QImage nothing(view.indentation(), 20, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    // Draws one branch indicator on a transparent image. State_Children asks the style for the
    // expand button.
    const auto button = [&](QStyle::State state) {
        QStyleOption option;
        option.initFrom(&view);
        option.rect = nothing.rect();
        option.state |= QStyle::State_Item | QStyle::State_Children | state;
        QImage image = nothing;
        QPainter painter(&image);
        view.style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, &view);
        return image;
    };
    for (const QStyle::State open : {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_Open)}) {
        EXPECT_TRUE(button(open) == button(open | QStyle::State_MouseOver));
        // Two empty images would also be equal, so a button must really have been drawn.
        EXPECT_FALSE(button(open) == nothing) << "no button drawn to compare";
    }
    const QRect closed = view.visualRect(model.index(0, 0, model.index(1, 0)));
    // visualRect starts after the branch area, so half an indentation to its left is the middle of
    // the innermost column. An indentation of 20 would give 10 pixels.
    hoverAt(QPoint(closed.left() - view.indentation() / 2, closed.center().y()));
    expectSamePicture("pointer on a closed row's expand button");
    const QRect selected = view.visualRect(deepest());
    hoverAt(selected.center());
    expectSamePicture("pointer on the selected row");
    // A position outside the viewport takes the hover off the rows before the next states.
    hoverAt(QPoint(-1, -1));

    view.setRootIsDecorated(true);
    expectSamePicture("top-level rows with expand buttons");
    view.setRootIsDecorated(false);

    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(320, 120);
    // The scroll mode is set first because this value would otherwise count rows. Seven pixels
    // leave the top row partly cut off.
    view.verticalScrollBar()->setValue(7);
    expectSamePicture("scrolled by pixels");

    // The small size and the scroll offset stay in force, so this state checks mirrored drawing on
    // top of them.
    view.setLayoutDirection(Qt::RightToLeft);
    expectSamePicture("right to left");
}

TEST_F(TreeBranches, AlternatingRowsAreLeftToTheToolkit)
{
    view.setAlternatingRowColors(true);
    view.innermostOnly = true;
    view.drawnInnermost = 0;
    // The grab paints the rows, and the counter must stay at 0: with alternating colours each one
    // is declined and goes to the toolkit's drawing.
    view.viewport()->grab();
    EXPECT_EQ(view.drawnInnermost, 0);
}

} // namespace
