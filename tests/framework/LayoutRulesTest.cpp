// Alignment and the splitter on the headless backend: the shared tables of cases that each
// toolkit's tests also run on native windows, here against the framework's rules alone.
#include "framework/TForm.h"
#include "framework/TPanel.h"
#include "framework/TSplitter.h"
#include "headless/HeadlessBackend.h"
#include "shared/LayoutCases.h"
#include "shared/SplitterCases.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using framework::TAlign;
using framework::TPanel;
using namespace sharedcases;

namespace {

class AlignRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = new TPanel(&form);
        panel->setBounds(0, 0, kAlignPanel.Width, kAlignPanel.Height);
        for (const AlignedChildCase &c : kAlignedChildren) {
            auto *child = new TPanel(panel);
            child->setBounds(0, 0, c.size.Width, c.size.Height);
            child->setAlign(c.align);
            children[c.name] = child;
        }
        children["loose"] = new TPanel(panel);
        children["loose"]->setBounds(kLooseChild);
    }

    void expectPlaced(const std::vector<PlacedCase> &cases)
    {
        for (const PlacedCase &c : cases) {
            EXPECT_EQ(children.at(c.name)->BoundsRect(), c.bounds) << c.name;
            // What the peer was told is where the control stands.
            EXPECT_EQ(headless::peerOf<headless::PanelPeer>(children.at(c.name)).bounds, c.bounds) << c.name;
        }
    }

    framework::TForm form;
    TPanel *panel = nullptr;
    std::map<std::string, TPanel *> children;
};

TEST_F(AlignRules, TheSharedCasesHoldForTheRulesThemselves)
{
    expectPlaced(kAlignedAt200x100);
    panel->setBounds(0, 0, kAlignPanelGrown.Width, kAlignPanelGrown.Height);
    expectPlaced(kAlignedAt300x120);
    children["top1"]->setVisible(false);
    expectPlaced(kAlignedTop1Hidden);
    children["top1"]->setVisible(true);
    expectPlaced(kAlignedTop1Shown);
    TPanel *left1 = children["left1"];
    left1->setBounds(left1->Left(), left1->Top(), kLeft1Resized.Width, kLeft1Resized.Height);
    expectPlaced(kAlignedLeft1Wider);
}

class SplitterRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = new TPanel(&form);
        area->setBounds(kSplitterArea);
        holder = new TPanel(area);
        holder->setBounds(0, 0, kHolderWidth, 0);
        holder->setAlign(TAlign::alLeft);
        splitter = new framework::TSplitter(area);
        splitter->setBounds(0, 0, kSplitterWidth, 0);
        splitter->setResizedControl(holder);
        splitter->setMinSize(kSplitterMinSize);
        splitter->setAlign(TAlign::alLeft);
        list = new TPanel(area);
        list->setAlign(TAlign::alClient);
    }

    framework::TPoint at(int dx) const { return {kDragFrom.X + dx, kDragFrom.Y}; }
    void drag(int dx)
    {
        splitter->nativeMouseDown(framework::TMouseButton::mbLeft, at(0));
        splitter->nativeMouseMove(at(dx));
        splitter->nativeMouseUp(framework::TMouseButton::mbLeft, at(dx));
    }
    headless::SplitterPeer &peer() const { return headless::peerOf<headless::SplitterPeer>(splitter); }

    framework::TForm form;
    TPanel *area = nullptr;
    TPanel *holder = nullptr;
    framework::TSplitter *splitter = nullptr;
    TPanel *list = nullptr;
};

TEST_F(SplitterRules, TheSharedCasesHoldForTheRulesThemselves)
{
    splitter->nativeMouseDown(framework::TMouseButton::mbLeft, at(0));
    splitter->nativeMouseMove(at(kLineDragDx));
    EXPECT_TRUE(splitter->isDragging());
    EXPECT_TRUE(peer().grabbed);
    EXPECT_EQ(peer().line, kLineWhileDragging.Left);
    EXPECT_EQ(holder->Width(), kHolderWidth);
    splitter->nativeMouseUp(framework::TMouseButton::mbLeft, at(kLineDragDx));
    EXPECT_FALSE(peer().grabbed);
    EXPECT_EQ(peer().line, -1);
    EXPECT_EQ(holder->BoundsRect(), kHolderAfterRelease);
    EXPECT_EQ(splitter->BoundsRect(), kSplitterAfterRelease);
    EXPECT_EQ(list->BoundsRect(), kListAfterRelease);

    for (const SplitterDragCase &c : kSplitterDragCases) {
        holder->setWidth(kHolderWidth);
        drag(c.dx);
        EXPECT_EQ(holder->Width(), c.width) << c.dx;
        EXPECT_GE(list->Width(), kListMinimumWidth) << c.dx;
        EXPECT_EQ(splitter->Left(), 1 + c.width) << c.dx;
    }

    holder->setWidth(kHolderWidth);
    splitter->nativeMouseDown(framework::TMouseButton::mbLeft, at(0));
    splitter->nativeMouseMove(at(kEscapedDragDx));
    splitter->nativeEscape();
    splitter->nativeMouseUp(framework::TMouseButton::mbLeft, at(kEscapedDragDx));
    EXPECT_EQ(holder->Width(), kHolderWidth);

    drag(kShutDragDx);
    EXPECT_EQ(holder->Width(), 0);
    drag(kReopenDragDx);
    EXPECT_EQ(holder->Width(), kReopenDragDx);
}

} // namespace
