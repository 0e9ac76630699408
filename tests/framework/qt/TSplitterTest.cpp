/*
 * Checks dragging a splitter between a pane on its left and a list that fills the rest. A drag is
 * a press, a held move and a release: the panes keep their sizes during the move while a separate
 * line marks the landing place, and the release applies the new width and has the parent lay out
 * its children again. The fixture builds a fresh arrangement for each test, with the splitter
 * starting at x 101.
 */
#include "framework/TAlign.h"
#include "framework/TPanel.h"
#include "framework/TSplitter.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

using framework::TAlign;

namespace {

// A browsing area of 400 x 100: a tree holder of 100 on the left, a splitter of 3, and a list in
// the rest. The panel's edge leaves 398 x 98 inside.
class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(400, 100);
        holder = new framework::TPanel(&area);
        holder->resize(100, 98);
        framework::setAlign(holder, TAlign::alLeft);
        splitter = new framework::TSplitter(&area);
        splitter->resize(3, 98);
        // The drag changes this control's width. The minimum set below works on both sides: the
        // pane shuts at 30 or less, and the list keeps at least 30.
        splitter->setResizedControl(holder);
        splitter->setMinSize(30);
        framework::setAlign(splitter, TAlign::alLeft);
        list = new QWidget(&area);
        framework::setAlign(list, TAlign::alClient);
        area.show();
    }

    // Drags the splitter by dx from a point on it and releases there.
    void drag(int dx)
    {
        const QPoint from(1, 50);
        frameworktest::press(splitter, from);
        frameworktest::moveHeld(splitter, from + QPoint(dx, 0));
        frameworktest::release(splitter, from + QPoint(dx, 0));
    }

    // Qt parent of the three widgets below, which it deletes; the pointers only give access.
    framework::TPanel area;
    framework::TPanel *holder = nullptr;
    framework::TSplitter *splitter = nullptr;
    QWidget *list = nullptr;
};

TEST_F(SplitterTest, PanesChangeOnlyOnReleaseWhileAHatchedLineShowsWhereTheSplitterLands)
{
    using namespace frameworktest;
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
    press(splitter, QPoint(1, 50));
    moveHeld(splitter, QPoint(51, 50));
    ASSERT_TRUE(splitter->isDragging());
    ASSERT_NE(splitter->dragLine(), nullptr);
    // Border 1, pane 100 and the 50 moved from x 1 to x 51 make 151.
    EXPECT_EQ(splitter->dragLine()->geometry(), QRect(151, 1, 3, 98));
    EXPECT_EQ(holder->width(), 100);

    // The line is a dense pattern: dark and light pixels take turns along it.
    const QImage shot = area.grab().toImage();
    EXPECT_NE(shot.pixel(151, 50), shot.pixel(152, 50));
    EXPECT_NE(shot.pixel(151, 50), shot.pixel(151, 51));
    EXPECT_TRUE(qGray(shot.pixel(151, 50)) < 64 || qGray(shot.pixel(152, 50)) < 64);

    release(splitter, QPoint(51, 50));
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(splitter->dragLine(), nullptr);
    EXPECT_EQ(holder->geometry(), QRect(1, 1, 150, 98));
    EXPECT_EQ(splitter->geometry(), QRect(151, 1, 3, 98));
    // 154 is 151 + 3, and a width of 245 reaches the inner right edge at 399.
    EXPECT_EQ(list->geometry(), QRect(154, 1, 245, 98)); // the parent re-arranged
}

TEST_F(SplitterTest, ShutsThePaneAtMinSizeOrLessAndLeavesMinSizeForTheList)
{
    struct Case
    {
        int dx;
        int width;
    };
    // The widest the holder gets: 398 - 3 - 30 = 365.
    const Case cases[] = {{-69, 31}, {-70, 0}, {-90, 0}, {-300, 0}, {0, 100}, {265, 365}, {264, 364}, {900, 365}};
    for (const Case &c : cases) {
        // Back to 100, because dx counts from the width that the case before left. From there -69
        // leaves 31, which stays, and -70 leaves 30, which shuts the pane.
        holder->resize(100, holder->height());
        drag(c.dx);
        EXPECT_EQ(holder->width(), c.width) << c.dx;
        EXPECT_GE(list->width(), 30) << c.dx;
        EXPECT_EQ(splitter->x(), 1 + c.width) << c.dx;
    }
}

TEST_F(SplitterTest, EscapeDuringTheDragLeavesBothPanesAsTheyWere)
{
    using namespace frameworktest;
    const QRect listBefore = list->geometry();
    press(splitter, QPoint(1, 50));
    moveHeld(splitter, QPoint(80, 50));
    QTest::keyClick(splitter, Qt::Key_Escape);
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(splitter->dragLine(), nullptr);
    // If the drag were still alive, this release would make the pane 100 + 79 = 179 wide.
    release(splitter, QPoint(80, 50));
    EXPECT_EQ(holder->width(), 100);
    EXPECT_EQ(list->geometry(), listBefore);
}

TEST_F(SplitterTest, AShutPaneCanBeDraggedOpenAgainFromTheLeftEdge)
{
    drag(-90);
    ASSERT_EQ(holder->width(), 0);
    EXPECT_EQ(splitter->x(), 1); // at the parent's left edge, inside its border
    // The drag counts from the shut width of 0; from the former 100 it would end at 220.
    drag(120);
    EXPECT_EQ(holder->width(), 120);
    EXPECT_EQ(splitter->x(), 121);
}

TEST_F(SplitterTest, OtherButtonsDoNotDrag)
{
    using namespace frameworktest;
    press(splitter, QPoint(1, 50), Qt::RightButton);
    EXPECT_FALSE(splitter->isDragging());
    // With a drag under way, the 59 moved would have made the pane 159 wide.
    release(splitter, QPoint(60, 50), Qt::RightButton);
    EXPECT_EQ(holder->width(), 100);
}

} // namespace
