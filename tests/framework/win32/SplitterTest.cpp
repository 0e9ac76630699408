// The splitter on a window of its own, dragged with mouse messages: the hatched line while the
// button is held, the panes on release, the 30-pixel rules, Escape and a shut pane opened again;
// with the figures every toolkit's tests use.
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TPanel.h"
#include "framework/TSplitter.h"

#include "shared/SplitterCases.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace win32test;
using framework::TPanel;

namespace {

// Keeps one layout for each test: an area on the form holding, from left to right, the holder, the
// splitter and the list, with an edit below. The form alone is owned here; the other pointers are
// plain ones to controls made with the form or the area as parent.
class SplitterOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(420, 160);
        area = new TPanel(form.get());
        area->setBounds(sharedcases::kSplitterArea);
        holder = new TPanel(area);
        holder->setBounds(1, 1, sharedcases::kHolderWidth, 98);
        holder->setAlign(framework::TAlign::alLeft);
        holder->setColor(framework::RGBColor(255, 255, 255));
        splitter = new framework::TSplitter(area);
        // The bar starts where the holder ends: the holder begins at x 1, so the bar lies at 1
        // plus the holder's width. The tests check that sum after each drag.
        splitter->setBounds(1 + sharedcases::kHolderWidth, 1, sharedcases::kSplitterWidth, 98);
        splitter->setAlign(framework::TAlign::alLeft);
        splitter->setResizedControl(holder);
        splitter->setMinSize(sharedcases::kSplitterMinSize);
        list = new TPanel(area);
        list->setAlign(framework::TAlign::alClient);
        list->setColor(framework::RGBColor(255, 255, 255));
        // Takes the focus away from the splitter, so that the Escape test shows the key reaching a
        // drag whose control isn't focused.
        elsewhere = new framework::TEdit(form.get());
        elsewhere->setBounds(0, 120, 100, 21);
        elsewhere->setTabStop(true);
        form->Show();
        pump();
        elsewhere->SetFocus();
        pump();
    }

    HWND bar() const { return hwndOf(splitter); }
    void press() { mouse(bar(), WM_LBUTTONDOWN, {sharedcases::kDragFrom.X, sharedcases::kDragFrom.Y}, MK_LBUTTON); }
    // The distance counts from the press point, not from the last move: moveBy(10) and then
    // moveBy(20) ends 20 pixels away, not 30.
    void moveBy(int dx) { mouse(bar(), WM_MOUSEMOVE, {sharedcases::kDragFrom.X + dx, sharedcases::kDragFrom.Y}, MK_LBUTTON); }
    void releaseAt(int dx)
    {
        mouse(bar(), WM_LBUTTONUP, {sharedcases::kDragFrom.X + dx, sharedcases::kDragFrom.Y}, 0);
        pump();
    }
    void drag(int dx)
    {
        press();
        moveBy(dx);
        releaseAt(dx);
    }
    // The colour shown at x of the area, halfway down, where the list lies (no repaint first: the
    // line is drawn straight onto the windows).
    COLORREF shownAt(int x) const
    {
        // GetPixel wants client coordinates of the list, hence the subtraction: with the list at
        // 110, x 113 reads its column 3. An x left of the list would give CLR_INVALID instead of a
        // colour.
        HDC dc = GetDC(hwndOf(list));
        const COLORREF color = GetPixel(dc, x - list->Left(), 50);
        ReleaseDC(hwndOf(list), dc);
        return color;
    }

    std::unique_ptr<framework::TForm> form;
    TPanel *area = nullptr;
    TPanel *holder = nullptr;
    framework::TSplitter *splitter = nullptr;
    TPanel *list = nullptr;
    framework::TEdit *elsewhere = nullptr;
};

} // namespace

TEST_F(SplitterOnWin32, WhileTheButtonIsHeldOnlyTheLineMovesTheReleaseMovesThePanes)
{
    const framework::TRect line = sharedcases::kLineWhileDragging;
    // One pixel in from the line's left edge. The colour there has to be read before the press, as
    // the line covers it afterwards.
    const int insideLine = line.Left + 1;
    const COLORREF before = shownAt(insideLine);
    press();
    moveBy(sharedcases::kLineDragDx);
    EXPECT_NE(shownAt(insideLine), before) << "the hatched line shows over the list";
    EXPECT_EQ(shownAt(line.Right() + 2), before) << "and nowhere beside it";
    EXPECT_EQ(holder->Width(), sharedcases::kHolderWidth);
    // Asks the window itself as well as the control, so neither may run ahead of the other during
    // the drag.
    EXPECT_EQ(placeOf(hwndOf(holder)).Width, sharedcases::kHolderWidth);
    EXPECT_EQ(GetCapture(), bar()) << "the drag keeps the mouse";

    releaseAt(sharedcases::kLineDragDx);
    EXPECT_EQ(placeOf(hwndOf(holder)), sharedcases::kHolderAfterRelease);
    EXPECT_EQ(placeOf(bar()), sharedcases::kSplitterAfterRelease);
    EXPECT_EQ(placeOf(hwndOf(list)), sharedcases::kListAfterRelease);
    EXPECT_EQ(GetCapture(), nullptr);
    // The list has moved by now, and shownAt subtracts its new left edge, so x still counts from
    // the area.
    EXPECT_EQ(shownAt(insideLine + 10), before) << "no line is left behind";
}

TEST_F(SplitterOnWin32, TheTreeNeverLeavesLessThanMinSizeAndShutsAtMinSizeOrLess)
{
    for (const sharedcases::SplitterDragCase &c : sharedcases::kSplitterDragCases) {
        SCOPED_TRACE(c.dx);
        // Each case must start from the full width; without this the drags would add up from case
        // to case.
        holder->setWidth(sharedcases::kHolderWidth);
        pump();
        drag(c.dx);
        EXPECT_EQ(placeOf(hwndOf(holder)).Width, c.width);
        EXPECT_EQ(placeOf(bar()).Left, 1 + c.width);
        EXPECT_GE(placeOf(hwndOf(list)).Width, sharedcases::kListMinimumWidth);
    }
}

TEST_F(SplitterOnWin32, EscapeDuringTheDragLeavesEverythingAsItWas)
{
    // The dragged line would begin at 1 + kHolderWidth + kEscapedDragDx, so this x lies one pixel
    // inside it.
    const COLORREF before = shownAt(sharedcases::kHolderWidth + sharedcases::kEscapedDragDx + 2);
    press();
    moveBy(sharedcases::kEscapedDragDx);
    ASSERT_TRUE(splitter->isDragging());
    ASSERT_TRUE(elsewhere->Focused()) << "the focus is on another control";
    pressKey(VK_ESCAPE);
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(shownAt(sharedcases::kHolderWidth + sharedcases::kEscapedDragDx + 2), before) << "the line is gone";
    // The button still comes up after Escape; that late release must not apply the distance.
    releaseAt(sharedcases::kEscapedDragDx);
    EXPECT_EQ(placeOf(hwndOf(holder)).Width, sharedcases::kHolderWidth);
    EXPECT_EQ(placeOf(bar()).Left, 1 + sharedcases::kHolderWidth);
}

TEST_F(SplitterOnWin32, AShutPaneOpensAgainFromTheLeftEdge)
{
    drag(sharedcases::kShutDragDx);
    ASSERT_EQ(placeOf(hwndOf(holder)).Width, 0);
    ASSERT_EQ(placeOf(bar()).Left, 1);
    // From a width of 0 the new width equals the distance dragged, as the bar starts at 1 and ends
    // at 1 plus that distance.
    drag(sharedcases::kReopenDragDx);
    EXPECT_EQ(placeOf(hwndOf(holder)).Width, sharedcases::kReopenDragDx);
    EXPECT_EQ(placeOf(bar()).Left, 1 + sharedcases::kReopenDragDx);
}

TEST_F(SplitterOnWin32, LosingTheMouseToAnotherWindowEndsTheDragAsEscapeWould)
{
    press();
    moveBy(40);
    // Windows sends WM_CAPTURECHANGED to the bar when another window takes the mouse. Releasing it
    // next leaves no window holding the capture when the button comes up.
    SetCapture(hwndOf(elsewhere));
    ReleaseCapture();
    EXPECT_FALSE(splitter->isDragging());
    releaseAt(40);
    EXPECT_EQ(placeOf(hwndOf(holder)).Width, sharedcases::kHolderWidth);
}
