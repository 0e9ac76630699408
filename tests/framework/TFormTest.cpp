// The form's content size: what the framework lays the controls out in.
#include "framework/TForm.h"
#include "framework/TPanel.h"

#include "headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

TEST(TForm, TheContentSizeAWindowReportsWhileItResizesStands)
{
    framework::TForm form;
    form.setMinimumContentHeight(99);
    auto *bar = new framework::TPanel(&form);
    bar->setBounds(0, 0, 10, 49);
    bar->setAlign(framework::TAlign::alTop);
    headless::peerOf<headless::FormPeer>(&form).reportsContent = true;

    form.setClientSize(300, 40); // lower than the content: a scroll bar takes 16 of the width
    EXPECT_EQ(form.Width(), 284);
    EXPECT_EQ(form.Height(), 99);
    EXPECT_EQ(bar->Width(), 284);

    form.setClientSize(300, 200);
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.Height(), 200);
    EXPECT_EQ(bar->Width(), 300);
}

TEST(TForm, UntilTheWindowReportsTheContentTakesTheClientSizeAndNoLessThanItsMinimum)
{
    framework::TForm form;
    form.setMinimumContentHeight(99);
    form.setClientSize(300, 40);
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.Height(), 99);
    EXPECT_EQ(headless::peerOf<headless::FormPeer>(&form).clientSize, (framework::TSize{300, 40}));
}

} // namespace
