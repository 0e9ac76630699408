// The splitter on Qt, driven with the mouse and Escape on its widget (SplitterCases.h).
#include "framework/TForm.h"
#include "framework/TPanel.h"
#include "framework/TSplitter.h"
#include "framework/qt/ControlWidgets.h"
#include "shared/SplitterCases.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

using framework::TAlign;
using framework::qt::dragLineOf;
using framework::qt::widgetOf;
using frameworktest::toQRect;
using namespace sharedcases;

namespace {

// The browsing area of SplitterCases.h on a shown form.
class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setClientSize(kSplitterArea.Width, kSplitterArea.Height);
        area = new framework::TPanel(&form);
        area->setBounds(kSplitterArea);
        holder = new framework::TPanel(area);
        holder->setBounds(0, 0, kHolderWidth, 0);
        holder->setAlign(TAlign::alLeft);
        splitter = new framework::TSplitter(area);
        splitter->setBounds(0, 0, kSplitterWidth, 0);
        splitter->setResizedControl(holder);
        splitter->setMinSize(kSplitterMinSize);
        splitter->setAlign(TAlign::alLeft);
        list = new framework::TPanel(area);
        list->setAlign(TAlign::alClient);
        form.Show();
    }

    QWidget *handle() const { return widgetOf(splitter); }
    QPoint from() const { return {kDragFrom.X, kDragFrom.Y}; }

    // Drags the splitter by dx from a point on it and releases there.
    void drag(int dx)
    {
        frameworktest::press(handle(), from());
        frameworktest::moveHeld(handle(), from() + QPoint(dx, 0));
        frameworktest::release(handle(), from() + QPoint(dx, 0));
    }

    framework::TForm form;
    framework::TPanel *area = nullptr;
    framework::TPanel *holder = nullptr;
    framework::TSplitter *splitter = nullptr;
    framework::TPanel *list = nullptr;
};

TEST_F(SplitterTest, PanesChangeOnlyOnReleaseWhileAHatchedLineShowsWhereTheSplitterLands)
{
    using namespace frameworktest;
    EXPECT_EQ(handle()->cursor().shape(), Qt::SplitHCursor);
    press(handle(), from());
    moveHeld(handle(), from() + QPoint(kLineDragDx, 0));
    ASSERT_TRUE(splitter->isDragging());
    ASSERT_NE(dragLineOf(splitter), nullptr);
    EXPECT_EQ(dragLineOf(splitter)->geometry(), toQRect(kLineWhileDragging));
    EXPECT_EQ(dragLineOf(splitter)->parentWidget(), widgetOf(area));
    EXPECT_EQ(holder->Width(), kHolderWidth);
    EXPECT_EQ(widgetOf(holder)->width(), kHolderWidth);

    // The line is a dense pattern: dark and light pixels take turns along it.
    const QImage shot = widgetOf(area)->grab().toImage();
    const int x = kLineWhileDragging.Left;
    EXPECT_NE(shot.pixel(x, 50), shot.pixel(x + 1, 50));
    EXPECT_NE(shot.pixel(x, 50), shot.pixel(x, 51));
    EXPECT_TRUE(qGray(shot.pixel(x, 50)) < 64 || qGray(shot.pixel(x + 1, 50)) < 64);

    release(handle(), from() + QPoint(kLineDragDx, 0));
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(dragLineOf(splitter), nullptr);
    EXPECT_EQ(widgetOf(holder)->geometry(), toQRect(kHolderAfterRelease));
    EXPECT_EQ(handle()->geometry(), toQRect(kSplitterAfterRelease));
    EXPECT_EQ(widgetOf(list)->geometry(), toQRect(kListAfterRelease)); // the parent re-arranged
}

TEST_F(SplitterTest, ShutsThePaneAtMinSizeOrLessAndLeavesMinSizeForTheList)
{
    for (const SplitterDragCase &c : kSplitterDragCases) {
        holder->setWidth(kHolderWidth);
        drag(c.dx);
        EXPECT_EQ(holder->Width(), c.width) << c.dx;
        EXPECT_EQ(widgetOf(holder)->width(), c.width) << c.dx;
        EXPECT_GE(widgetOf(list)->width(), kListMinimumWidth) << c.dx;
        EXPECT_EQ(handle()->x(), 1 + c.width) << c.dx;
    }
}

TEST_F(SplitterTest, EscapeDuringTheDragLeavesBothPanesAsTheyWere)
{
    using namespace frameworktest;
    const QRect listBefore = widgetOf(list)->geometry();
    press(handle(), from());
    moveHeld(handle(), from() + QPoint(kEscapedDragDx, 0));
    // The splitter holds the keyboard: Escape reaches it wherever the focus is.
    EXPECT_EQ(QWidget::keyboardGrabber(), handle());
    QTest::keyClick(handle(), Qt::Key_Escape);
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(dragLineOf(splitter), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    release(handle(), from() + QPoint(kEscapedDragDx, 0));
    EXPECT_EQ(holder->Width(), kHolderWidth);
    EXPECT_EQ(widgetOf(list)->geometry(), listBefore);
}

TEST_F(SplitterTest, AShutPaneCanBeDraggedOpenAgainFromTheLeftEdge)
{
    drag(kShutDragDx);
    ASSERT_EQ(holder->Width(), 0);
    EXPECT_EQ(handle()->x(), 1); // at the parent's left edge, inside its border
    drag(kReopenDragDx);
    EXPECT_EQ(holder->Width(), kReopenDragDx);
    EXPECT_EQ(handle()->x(), 1 + kReopenDragDx);
}

TEST_F(SplitterTest, OtherButtonsDoNotDrag)
{
    using namespace frameworktest;
    press(handle(), from(), Qt::RightButton);
    EXPECT_FALSE(splitter->isDragging());
    release(handle(), QPoint(60, 50), Qt::RightButton);
    EXPECT_EQ(holder->Width(), kHolderWidth);
}

} // namespace
