// Alignment and the form's scrolling on real windows, with the figures every toolkit's tests use;
// and the layout at another DPI.
#include "framework/TForm.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"

#include "shared/LayoutCases.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace win32test;
using framework::TPanel;

namespace {

class AlignmentOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(400, 200);
        panel = new TPanel(form.get());
        panel->setBounds(0, 0, sharedcases::kAlignPanel.Width, sharedcases::kAlignPanel.Height);
        for (const sharedcases::AlignedChildCase &c : sharedcases::kAlignedChildren) {
            auto *child = new TPanel(panel);
            child->setBounds(0, 0, c.size.Width, c.size.Height);
            child->setAlign(c.align);
            children[c.name] = child;
        }
        auto *loose = new TPanel(panel);
        loose->setBounds(sharedcases::kLooseChild);
        children["loose"] = loose;
        form->Show();
        pump();
    }

    void expectPlaced(const std::vector<sharedcases::PlacedCase> &expected)
    {
        for (const sharedcases::PlacedCase &c : expected) {
            EXPECT_EQ(placeOf(hwndOf(children.at(c.name))), c.bounds) << c.name;
            EXPECT_EQ(children.at(c.name)->BoundsRect(), c.bounds) << c.name;
        }
    }

    std::unique_ptr<framework::TForm> form;
    TPanel *panel = nullptr;
    std::map<std::string, TPanel *> children;
};

// A form laid out like the main window: a bar at the top, a footer at the bottom, the rest
// between, and a minimum content height of the two together.
class FormScrollingOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setMinimumContentHeight(sharedcases::kContentMinimumHeight);
        form->setClientSize(300, 200);
        top = new TPanel(form.get());
        top->setBounds(0, 0, 300, sharedcases::kContentTopBar);
        top->setAlign(framework::TAlign::alTop);
        middle = new TPanel(form.get());
        middle->setAlign(framework::TAlign::alClient);
        footer = new TPanel(form.get());
        footer->setBounds(0, 150, 300, sharedcases::kContentFooter);
        footer->setAlign(framework::TAlign::alBottom);
        form->Show();
        pump();
    }

    HWND frame() const { return hwndOf(form.get()); }

    std::unique_ptr<framework::TForm> form;
    TPanel *top = nullptr;
    TPanel *middle = nullptr;
    TPanel *footer = nullptr;
};

} // namespace

TEST_F(AlignmentOnWin32, ChildrenShareThePanelInTheOrderOfAligningAndFollowItsChanges)
{
    expectPlaced(sharedcases::kAlignedAt200x100);
    panel->setBounds(0, 0, sharedcases::kAlignPanelGrown.Width, sharedcases::kAlignPanelGrown.Height);
    expectPlaced(sharedcases::kAlignedAt300x120);
    children.at("top1")->setVisible(false);
    EXPECT_FALSE(IsWindowVisible(hwndOf(children.at("top1"))));
    expectPlaced(sharedcases::kAlignedTop1Hidden);
    children.at("top1")->setVisible(true);
    EXPECT_TRUE(IsWindowVisible(hwndOf(children.at("top1"))));
    expectPlaced(sharedcases::kAlignedTop1Shown);
    TPanel *left1 = children.at("left1");
    left1->setBounds(left1->Left(), left1->Top(), sharedcases::kLeft1Resized.Width, sharedcases::kLeft1Resized.Height);
    expectPlaced(sharedcases::kAlignedLeft1Wider);
}

TEST_F(FormScrollingOnWin32, TheContentScrollsVerticallyOnlyWhileTheClientAreaIsLowerThanItsMinimum)
{
    for (const sharedcases::ScrollCase &c : sharedcases::kFormScrollCases) {
        SCOPED_TRACE(testing::Message() << c.clientSize.Width << " x " << c.clientSize.Height);
        setClientSize(frame(), c.clientSize);
        const LONG style = GetWindowLongW(frame(), GWL_STYLE);
        EXPECT_EQ((style & WS_VSCROLL) != 0, c.scrollsVertically);
        EXPECT_EQ(style & WS_HSCROLL, 0) << "never a horizontal scroll bar";
        // The controls share the content area: the client area less the scroll bar, and at
        // least the minimum height.
        const framework::TSize client = clientSizeOf(frame());
        EXPECT_EQ(form->Width(), client.Width);
        EXPECT_EQ(form->Height(), std::max(client.Height, sharedcases::kContentMinimumHeight));
        EXPECT_EQ(top->BoundsRect(), (framework::TRect{0, 0, client.Width, sharedcases::kContentTopBar}));
        EXPECT_EQ(footer->Top(), form->Height() - sharedcases::kContentFooter);
    }
}

TEST_F(FormScrollingOnWin32, ScrollingMovesTheContentUnderTheClientArea)
{
    setClientSize(frame(), {300, 40});
    const auto footerTopOnScreen = [this] {
        RECT rect;
        GetWindowRect(hwndOf(footer), &rect);
        POINT origin{0, 0};
        ClientToScreen(frame(), &origin);
        return static_cast<int>(rect.top - origin.y);
    };
    EXPECT_EQ(footerTopOnScreen(), sharedcases::kContentTopBar);
    SendMessageW(frame(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(footerTopOnScreen(), 40 - sharedcases::kContentFooter) << "the footer's bottom at the client's bottom";
    SendMessageW(frame(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    SendMessageW(frame(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(footerTopOnScreen(), sharedcases::kContentTopBar) << "the wheel scrolls back up";
    setClientSize(frame(), {300, 200});
    EXPECT_EQ(footerTopOnScreen(), 150) << "a high enough window shows the content from its top";
}

TEST_F(FormScrollingOnWin32, AnotherDpiScalesPlacesSizesAndFontsAndBack)
{
    auto *label = new framework::TLabel(top);
    label->setBounds(0, 28, 0, 0);
    label->setCaption("$30 / 48");
    pump();
    const framework::TRect labelAt96 = placeOf(hwndOf(label));
    const auto changeDpi = [this](int dpi) {
        RECT window;
        GetWindowRect(frame(), &window);
        const RECT suggested{window.left, window.top, window.left + MulDiv(320, dpi, 96), window.top + MulDiv(300, dpi, 96)};
        SendMessageW(frame(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        pump();
    };
    changeDpi(144);
    EXPECT_EQ(placeOf(hwndOf(top)), (framework::TRect{0, 0, clientSizeOf(frame()).Width, 74})) << "49 at 150 %";
    EXPECT_EQ(form->Width(), MulDiv(clientSizeOf(frame()).Width, 96, 144)) << "the framework's sizes stay at 96 DPI";
    const framework::TRect labelAt144 = placeOf(hwndOf(label));
    EXPECT_EQ(labelAt144.Top, 42);
    // The font asked for is 11 pixels at 150 %; a bitmap face such as "MS Sans Serif" has only
    // some sizes and gives the nearest of them, so the label's font is what that request gives.
    const auto characterHeight = [](HDC dc, HFONT font) {
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        return metrics.tmHeight - metrics.tmInternalLeading;
    };
    HDC dc = GetDC(hwndOf(label));
    const HFONT asked = CreateFontW(-17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    const LONG shown = characterHeight(dc, reinterpret_cast<HFONT>(SendMessageW(hwndOf(label), WM_GETFONT, 0, 0)));
    EXPECT_EQ(shown, characterHeight(dc, asked)) << "11 at 150 %";
    EXPECT_GT(shown, 11);
    DeleteObject(asked);
    ReleaseDC(hwndOf(label), dc);
    EXPECT_GT(labelAt144.Width, labelAt96.Width);

    changeDpi(96);
    EXPECT_EQ(placeOf(hwndOf(label)), labelAt96);
}
