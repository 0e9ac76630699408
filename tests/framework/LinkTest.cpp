// Links: a label or an image the user clicks to go somewhere, reached and used by the keyboard.
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"

#include "headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using framework::TControl;

TEST(Link, LinksTakeTheirPlaceInTheKeyboardCycleByTabOrderAndPlainLabelsNone)
{
    framework::TForm form;
    auto *top = new framework::TPanel(&form);
    top->setTabOrder(0);
    auto *edit = new framework::TEdit(top);
    auto *footer = new framework::TPanel(&form);
    footer->setTabOrder(1);
    auto *address = new framework::TLabel(footer);
    address->setLink(true);
    address->setTabOrder(1);
    auto *notice = new framework::TLabel(footer); // a plain label: never a stop
    auto *logo = new framework::TImage(footer);
    logo->setLink(true);
    logo->setTabOrder(0);
    (void)notice;

    EXPECT_EQ(form.tabCycle(), (std::vector<TControl *>{edit, logo, address}));
    EXPECT_EQ(form.nextTabStop(address, true), edit);
    EXPECT_EQ(form.nextTabStop(edit, false), address);
    EXPECT_EQ(headless::peerOf<headless::FormPeer>(&form).cycle, form.tabCycle());
    EXPECT_TRUE(headless::peerOf<headless::LabelPeer>(address).link);
    EXPECT_TRUE(headless::peerOf<headless::LabelPeer>(address).tabStop);
    EXPECT_FALSE(headless::peerOf<headless::LabelPeer>(notice).tabStop);

    footer->setVisible(false);
    EXPECT_EQ(form.tabCycle(), (std::vector<TControl *>{edit}));
}

TEST(Link, ActivationWithoutTheMouseClicksALinkAndNothingElse)
{
    framework::TForm form;
    auto *link = new framework::TLabel(&form);
    auto *plain = new framework::TLabel(&form);
    link->setLink(true);
    std::vector<framework::TObject *> clicked;
    link->OnClick = [&](framework::TObject *sender) { clicked.push_back(sender); };
    plain->OnClick = [&](framework::TObject *sender) { clicked.push_back(sender); };

    link->nativeActivate();
    plain->nativeActivate();
    EXPECT_EQ(clicked, (std::vector<framework::TObject *>{link}));
}

} // namespace
