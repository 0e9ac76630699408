// Alignment, panels, labels' backgrounds and the form's scrolling on Qt: the framework places
// the controls, the widgets must stand where it put them.
#include "framework/TForm.h"
#include "framework/TPanel.h"
#include "framework/qt/ControlWidgets.h"
#include "shared/LayoutCases.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <map>
#include <string>

using framework::TAlign;
using framework::TPanel;
using framework::qt::widgetOf;
using frameworktest::toQRect;
using namespace sharedcases;

namespace {

// A panel of 200 x 100 with children aligned in a mixed order (LayoutCases.h), on a shown form.
class AlignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setClientSize(400, 300);
        panel = new TPanel(&form);
        panel->setBounds(0, 0, kAlignPanel.Width, kAlignPanel.Height);
        for (const AlignedChildCase &c : kAlignedChildren) {
            auto *child = new TPanel(panel);
            child->setBounds(0, 0, c.size.Width, c.size.Height);
            child->setAlign(c.align);
            children[c.name] = child;
        }
        auto *loose = new TPanel(panel);
        loose->setBounds(kLooseChild);
        children["loose"] = loose;
        form.Show();
    }

    // Where the framework put each child, and where its widget stands.
    void expectPlaced(const std::vector<PlacedCase> &cases)
    {
        for (const PlacedCase &c : cases) {
            EXPECT_EQ(children.at(c.name)->BoundsRect(), c.bounds) << c.name;
            EXPECT_EQ(widgetOf(children.at(c.name))->geometry(), toQRect(c.bounds)) << c.name;
        }
    }

    framework::TForm form;
    TPanel *panel = nullptr;
    std::map<std::string, TPanel *> children;
};

TEST_F(AlignTest, PlacesEachKindInTheOrderOfAligningInsideThePanelsEdge)
{
    expectPlaced(kAlignedAt200x100);

    // Raising a control changes Qt's child order, not the order of alignment.
    widgetOf(children["top1"])->raise();
    panel->arrangeChildren();
    expectPlaced(kAlignedAt200x100);
}

TEST_F(AlignTest, FollowsTheParentsSizeHiddenChildrenAndChildrenThatChangeTheirOwnSize)
{
    panel->setBounds(0, 0, kAlignPanelGrown.Width, kAlignPanelGrown.Height);
    expectPlaced(kAlignedAt300x120);

    children["top1"]->setVisible(false);
    EXPECT_TRUE(widgetOf(children["top1"])->isHidden());
    expectPlaced(kAlignedTop1Hidden);

    children["top1"]->setVisible(true);
    EXPECT_TRUE(widgetOf(children["top1"])->isVisible());
    expectPlaced(kAlignedTop1Shown);

    TPanel *left1 = children["left1"];
    left1->setBounds(left1->Left(), left1->Top(), kLeft1Resized.Width, kLeft1Resized.Height);
    expectPlaced(kAlignedLeft1Wider);
}

TEST(TPanel, DrawsARaisedOnePixelEdgeInItsColourAndItsCaptionUnderTheChildren)
{
    framework::TForm form;
    auto *panel = new TPanel(&form);
    panel->setBounds(0, 0, 60, 30);
    panel->setColor(framework::RGBColor(177, 201, 255));
    form.Show();
    QWidget *widget = widgetOf(panel);
    const QColor blue(177, 201, 255);
    const QColor light = widget->palette().color(QPalette::Light);
    const QColor dark = widget->palette().color(QPalette::Dark);
    ASSERT_NE(light, dark);
    QImage shot = widget->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), light.rgb());
    EXPECT_EQ(shot.pixel(30, 0), light.rgb());
    EXPECT_EQ(shot.pixel(0, 15), light.rgb());
    EXPECT_EQ(shot.pixel(59, 15), dark.rgb());
    EXPECT_EQ(shot.pixel(30, 29), dark.rgb());
    EXPECT_EQ(shot.pixel(1, 1), blue.rgb());
    EXPECT_EQ(shot.pixel(58, 28), blue.rgb());

    // The caption shows where no child covers it and lies under a child that does.
    panel->setCaption("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");
    shot = widget->grab().toImage();
    bool captionShows = false;
    for (int x = 1; x < 59; ++x)
        captionShows = captionShows || QColor(shot.pixel(x, 15)) != blue;
    EXPECT_TRUE(captionShows);

    auto *child = new TPanel(panel);
    child->setColor(framework::RGBColor(255, 0, 0));
    child->setAlign(TAlign::alClient);
    shot = widget->grab().toImage();
    // Inside the child's own edge it is red all the way across.
    for (int x = 2; x < 58; ++x)
        ASSERT_EQ(QColor(shot.pixel(x, 15)), QColor(Qt::red)) << x;
    EXPECT_EQ(shot.pixel(0, 0), light.rgb()); // the child keeps clear of the edge
}

TEST(TPanel, RaisesOnResizeForEverySizeChangeOnceItHasItsWindow)
{
    framework::TForm window;
    auto *panel = new TPanel(&window);
    std::vector<framework::TSize> sizes;
    panel->OnResize = [&](framework::TObject *sender) {
        auto *control = static_cast<TPanel *>(sender);
        sizes.push_back({control->Width(), control->Height()});
        EXPECT_EQ(widgetOf(control)->size(), QSize(control->Width(), control->Height()));
    };
    panel->setBounds(0, 0, 860, 49); // still being built: no window, no event
    panel->setBounds(0, 0, 800, 49);
    EXPECT_TRUE(sizes.empty());

    window.Show(); // no later than the first appearance
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), (framework::TSize{800, 49}));

    sizes.clear();
    panel->setBounds(0, 0, 900, 49);
    panel->setBounds(0, 0, 900, 49); // no change, no event
    panel->setBounds(0, 0, 900, 60);
    EXPECT_EQ(sizes, (std::vector<framework::TSize>{{900, 49}, {900, 60}}));
}

TEST(TForm, ScrollsVerticallyOnlyWhileTheClientAreaIsLowerThanTheContentAndNeverHorizontally)
{
    framework::TForm form;
    form.setMinimumContentHeight(kContentMinimumHeight);
    auto *top = new TPanel(&form);
    top->setBounds(0, 0, 10, kContentTopBar);
    top->setAlign(TAlign::alTop);
    auto *bottom = new TPanel(&form);
    bottom->setBounds(0, 0, 10, kContentFooter);
    bottom->setAlign(TAlign::alBottom);
    form.setClientSize(300, 200);
    form.Show();
    QScrollArea *scroll = framework::qt::scrollAreaOf(&form);
    QWidget *client = framework::qt::clientAreaOf(&form);

    for (const ScrollCase &c : kFormScrollCases) {
        SCOPED_TRACE(std::to_string(c.clientSize.Width) + "x" + std::to_string(c.clientSize.Height));
        form.setClientSize(c.clientSize.Width, c.clientSize.Height);
        QCoreApplication::processEvents(); // the scroll area shows or hides its bar a moment later
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrollsVertically);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        // The content is as wide as what the scroll bar leaves and never less high than the minimum.
        EXPECT_EQ(client->width(), scroll->viewport()->width());
        EXPECT_EQ(client->height(), std::max(kContentMinimumHeight, scroll->viewport()->height()));
        // The form lays its controls out in the content's size.
        EXPECT_EQ(form.Width(), client->width());
        EXPECT_EQ(form.Height(), client->height());
        EXPECT_EQ(widgetOf(bottom)->geometry().bottom(), client->height() - 1);
        EXPECT_EQ(widgetOf(top)->width(), client->width());
    }
}

} // namespace
