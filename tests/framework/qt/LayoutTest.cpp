#include "framework/AlignLayout.h"
#include "framework/TAlign.h"
#include "framework/TForm.h"
#include "framework/TPanel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <map>
#include <string>

using framework::TAlign;

namespace {

// A panel of 200 x 100 with children aligned in a mixed order; the edge leaves (1, 1, 198, 98).
class AlignTest : public ::testing::Test
{
protected:
    QWidget *add(const char *name, TAlign align, QSize size)
    {
        auto *child = new QWidget(&panel);
        child->resize(size);
        framework::setAlign(child, align);
        children[name] = child;
        return child;
    }
    QRect at(const char *name) { return children.at(name)->geometry(); }

    void SetUp() override
    {
        panel.resize(200, 100);
        add("top1", TAlign::alTop, {0, 10});
        add("bottom1", TAlign::alBottom, {0, 20});
        add("left1", TAlign::alLeft, {30, 0});
        add("top2", TAlign::alTop, {0, 5});
        add("right1", TAlign::alRight, {40, 0});
        add("left2", TAlign::alLeft, {15, 0});
        add("client", TAlign::alClient, {0, 0});
        auto *loose = new QWidget(&panel);
        loose->setGeometry(50, 50, 7, 7);
        children["loose"] = loose;
        panel.show();
    }

    framework::TPanel panel;
    std::map<std::string, QWidget *> children;
};

TEST_F(AlignTest, PlacesEachKindInTheOrderOfAligningInsideThePanelsEdge)
{
    EXPECT_EQ(at("top1"), QRect(1, 1, 198, 10));
    EXPECT_EQ(at("top2"), QRect(1, 11, 198, 5));
    EXPECT_EQ(at("bottom1"), QRect(1, 79, 198, 20));
    EXPECT_EQ(at("left1"), QRect(1, 16, 30, 63));
    EXPECT_EQ(at("left2"), QRect(31, 16, 15, 63));
    EXPECT_EQ(at("right1"), QRect(159, 16, 40, 63));
    EXPECT_EQ(at("client"), QRect(46, 16, 113, 63));
    EXPECT_EQ(at("loose"), QRect(50, 50, 7, 7));

    // Raising a control changes Qt's child order, not the order of alignment.
    children["top1"]->raise();
    framework::AlignLayout::arrange(&panel);
    EXPECT_EQ(at("top1"), QRect(1, 1, 198, 10));
}

TEST_F(AlignTest, FollowsTheParentsSizeHiddenChildrenAndChildrenThatChangeTheirOwnSize)
{
    panel.resize(300, 120);
    EXPECT_EQ(at("bottom1"), QRect(1, 99, 298, 20));
    EXPECT_EQ(at("client"), QRect(46, 16, 213, 83));

    children["top1"]->hide();
    EXPECT_EQ(at("top2"), QRect(1, 1, 298, 5));
    EXPECT_EQ(at("client"), QRect(46, 6, 213, 93));

    children["top1"]->show();
    EXPECT_EQ(at("top2"), QRect(1, 11, 298, 5));

    children["left1"]->resize(60, 10); // as a splitter sets it
    EXPECT_EQ(at("left1"), QRect(1, 16, 60, 83));
    EXPECT_EQ(at("left2"), QRect(61, 16, 15, 83));
    EXPECT_EQ(at("client"), QRect(76, 16, 183, 83));
}

TEST(TPanel, DrawsARaisedOnePixelEdgeInItsColourAndItsCaptionUnderTheChildren)
{
    framework::TPanel panel;
    panel.resize(60, 30);
    const QColor blue(177, 201, 255);
    panel.setColor(blue);
    EXPECT_EQ(panel.color(), blue);
    const QColor light = panel.palette().color(QPalette::Light);
    const QColor dark = panel.palette().color(QPalette::Dark);
    ASSERT_NE(light, dark);
    QImage shot = panel.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), light.rgb());
    EXPECT_EQ(shot.pixel(30, 0), light.rgb());
    EXPECT_EQ(shot.pixel(0, 15), light.rgb());
    EXPECT_EQ(shot.pixel(59, 15), dark.rgb());
    EXPECT_EQ(shot.pixel(30, 29), dark.rgb());
    EXPECT_EQ(shot.pixel(1, 1), blue.rgb());
    EXPECT_EQ(shot.pixel(58, 28), blue.rgb());

    // The caption shows where no child covers it and lies under a child that does.
    panel.setCaption(QStringLiteral("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"));
    shot = panel.grab().toImage();
    bool captionShows = false;
    for (int x = 1; x < 59; ++x)
        captionShows = captionShows || QColor(shot.pixel(x, 15)) != blue;
    EXPECT_TRUE(captionShows);

    auto *child = new QWidget(&panel);
    child->setAutoFillBackground(true);
    QPalette red = child->palette();
    red.setColor(QPalette::Window, Qt::red);
    child->setPalette(red);
    framework::setAlign(child, TAlign::alClient);
    shot = panel.grab().toImage();
    for (int x = 1; x < 59; ++x)
        ASSERT_EQ(QColor(shot.pixel(x, 15)), QColor(Qt::red)) << x;
    EXPECT_EQ(shot.pixel(0, 0), light.rgb()); // the child keeps clear of the edge
}

TEST(TPanel, RaisesOnResizeForEverySizeChangeOnceItHasItsWindow)
{
    QWidget window;
    auto *panel = new framework::TPanel(&window);
    std::vector<QSize> sizes;
    panel->OnResize = [&](framework::TObject *sender) { sizes.push_back(static_cast<QWidget *>(sender)->size()); };
    panel->setGeometry(0, 0, 860, 49); // still being built: no window, no event
    panel->resize(800, 49);
    EXPECT_TRUE(sizes.empty());

    window.show(); // no later than the first appearance
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), QSize(800, 49));

    sizes.clear();
    panel->resize(900, 49);
    panel->resize(900, 49); // no change, no event
    panel->resize(900, 60);
    EXPECT_EQ(sizes, (std::vector<QSize>{{900, 49}, {900, 60}}));
}

TEST(TForm, ScrollsVerticallyOnlyWhileTheClientAreaIsLowerThanTheContentAndNeverHorizontally)
{
    framework::TForm form;
    form.setMinimumContentHeight(99);
    auto *top = new framework::TPanel(form.clientArea());
    top->resize(10, 49);
    framework::setAlign(top, TAlign::alTop);
    auto *bottom = new framework::TPanel(form.clientArea());
    bottom->resize(10, 50);
    framework::setAlign(bottom, TAlign::alBottom);
    form.setClientSize(300, 200);
    form.show();
    QScrollArea *scroll = form.scrollArea();

    struct Case
    {
        QSize size;
        bool vertical;
    };
    const Case cases[] = {{{300, 200}, false}, {{300, 99}, false}, {{300, 98}, true},
                          {{300, 40}, true},   {{20, 40}, true},    {{860, 446}, false}};
    for (const Case &c : cases) {
        form.setClientSize(c.size.width(), c.size.height());
        QCoreApplication::processEvents(); // the scroll area shows or hides its bar a moment later
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.vertical) << c.size.width() << "x" << c.size.height();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        // The content is as wide as what the scroll bar leaves and never less high than 99.
        EXPECT_EQ(form.clientArea()->width(), scroll->viewport()->width());
        EXPECT_EQ(form.clientArea()->height(), std::max(99, scroll->viewport()->height()));
        EXPECT_EQ(bottom->geometry().bottom(), form.clientArea()->height() - 1);
    }
}

} // namespace
