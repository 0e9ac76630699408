// The image box and the label on Qt: what they paint, their clicks, and a label's size.
#include "framework/TForm.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/qt/ControlWidgets.h"

#include "FrameworkTestSupport.h"
#include "MonoBitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

using framework::TImage;
using framework::qt::widgetOf;

namespace {

const framework::TColor kFooterBlue = framework::RGBColor(177, 201, 255);

TEST(TImage, LeavesOutTheWhiteOfAOneBitPictureDrawsAtTheTopLeftAndScalesOnce)
{
    framework::TForm form;
    auto *footer = new framework::TPanel(&form);
    footer->setColor(kFooterBlue);
    footer->setBounds(0, 0, 120, 50);
    auto *image = new TImage(footer);
    image->setBounds(0, 0, 105, 33);
    // Proportional scaling takes the tighter side: 105 / 400 is 0.2625 and 33 / 100 is 0.33, so
    // the width decides and the height becomes 100 * 0.2625, about 26.
    image->setProportional(true);
    image->setTransparent(true);
    // Shown at 105 x 26; the left half black.
    image->setPicture(testsupport::monoPicture(400, 100, [](int x, int) { return x < 200; }));
    form.Show();

    const QImage shot = widgetOf(footer)->grab().toImage();
    const QColor blue(177, 201, 255);
    // The black half ends near x = 52 once scaled, so x = 10 is in the black and x = 90 in the
    // white. Black is tested with a limit, as scaling may soften it.
    EXPECT_LT(qGray(shot.pixel(10, 10)), 40);    // a black stroke
    EXPECT_EQ(QColor(shot.pixel(90, 10)), blue); // white: the footer shows through
    // Row 30 is inside the control's 33 rows but past the picture's 26.
    EXPECT_EQ(QColor(shot.pixel(10, 30)), blue); // below the scaled picture
    // Centred, the picture would start about 3 rows down and leave this corner blue.
    EXPECT_LT(qGray(shot.pixel(0, 0)), 40);      // at the top-left corner, not centred

    // Painting again reuses the scaled picture; a new size scales once more.
    const std::uint32_t *prepared = image->shownPicture().data();
    (void)widgetOf(footer)->grab();
    (void)widgetOf(footer)->grab();
    // Compares the address of the pixels, not their values: the same buffer after two more paints
    // means nothing was scaled anew.
    EXPECT_EQ(image->shownPicture().data(), prepared);
    image->setBounds(0, 0, 52, 33);
    // 52 / 400 is 0.13, which makes the height 13.
    EXPECT_EQ(image->shownPicture().size(), (framework::TSize{52, 13}));
    const QImage smaller = widgetOf(footer)->grab().toImage();
    EXPECT_LT(qGray(smaller.pixel(10, 5)), 40);
    // Row 20 was black in the 26-row picture, so a stale scaled copy would fail here.
    EXPECT_EQ(QColor(smaller.pixel(10, 20)), blue); // below the smaller picture
}

TEST(TImage, WithoutTransparencyWhiteIsDrawn)
{
    framework::TForm form;
    auto *footer = new framework::TPanel(&form);
    footer->setColor(kFooterBlue);
    footer->setBounds(0, 0, 120, 50);
    auto *image = new TImage(footer);
    image->setBounds(0, 0, 105, 33);
    // The sampled pixel (5, 5) lies within the 20 x 10 picture; with transparency off its white
    // must hide the blue panel.
    image->setPicture(testsupport::monoPicture(20, 10));
    form.Show();
    EXPECT_EQ(QColor(widgetOf(footer)->grab().toImage().pixel(5, 5)), QColor(Qt::white));
}

TEST(ClickableControls, ClickOnceForAPressAndReleaseInsideAndOnceForADoubleClick)
{
    framework::TForm window;
    auto *image = new TImage(&window);
    image->setBounds(0, 0, 105, 33);
    auto *label = new framework::TLabel(&window);
    // No size is given because the label takes one from its caption, which makes room for the
    // clicks at (2, 2).
    label->setBounds(120, 8, 0, 0);
    label->setCaption("www.example.com");
    window.Show();
    for (framework::TControl *control : {static_cast<framework::TControl *>(image), static_cast<framework::TControl *>(label)}) {
        int clicks = 0;
        control->OnClick = [&](framework::TObject *sender) {
            EXPECT_EQ(sender, control);
            ++clicks;
        };
        using namespace frameworktest;
        QWidget *widget = widgetOf(control);
        press(widget, {2, 2});
        release(widget, {2, 2});
        press(widget, {2, 2});
        release(widget, {-5, 2}); // the pointer left the control
        doubleClick(widget, {2, 2});
        press(widget, {2, 2}, Qt::MiddleButton);
        release(widget, {2, 2}, Qt::MiddleButton);
        // The plain click counts one, the release outside none, the four events of the double
        // click one together and the middle button none: 1 + 0 + 1 + 0 = 2.
        EXPECT_EQ(clicks, 2);
    }
}

TEST(TLabel, IsSizedToItsTextAndShowsItsParentsColourBehindIt)
{
    framework::TForm form;
    auto *footer = new framework::TPanel(&form);
    footer->setColor(kFooterBlue);
    footer->setBounds(0, 0, 300, 50);
    auto *label = new framework::TLabel(footer);
    label->setBounds(10, 10, 0, 0);
    label->setCaption("Label1");
    auto *shown = qobject_cast<QLabel *>(widgetOf(label));
    ASSERT_NE(shown, nullptr);
    const framework::TSize short_ = {label->Width(), label->Height()};
    EXPECT_EQ(shown->size(), shown->sizeHint());
    // The widget and the framework's control each hold a size, and the two must agree after every
    // change of text or font.
    EXPECT_EQ(shown->size(), QSize(short_.Width, short_.Height));
    label->setCaption("$30 / 48 and some more text");
    EXPECT_GT(label->Width(), short_.Width);
    EXPECT_EQ(shown->size(), shown->sizeHint());
    label->setFont({"Arial", 19, framework::clWindowText});
    EXPECT_EQ(shown->font().pixelSize(), 19);
    EXPECT_EQ(shown->size(), shown->sizeHint());
    EXPECT_EQ(QSize(label->Width(), label->Height()), shown->sizeHint());
    label->setCaption("<b>x</b>"); // text, not markup
    EXPECT_EQ(shown->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    form.Show();
    // A corner of the label's box that no glyph covers shows the footer's colour.
    const QImage shot = widgetOf(footer)->grab().toImage();
    // QRect's right() and bottom() name the last pixel inside the box, so this samples the label
    // itself and not the footer beside it.
    EXPECT_EQ(QColor(shot.pixel(shown->geometry().right(), shown->geometry().bottom())), QColor(177, 201, 255));
}

TEST(TLabel, FollowsItsParentsFontUntilItGetsOneOfItsOwn)
{
    framework::TForm form;
    form.setFont({"Arial", 11, framework::clWindowText});
    auto *label = new framework::TLabel(&form);
    label->setCaption("Label1");
    auto *shown = qobject_cast<QLabel *>(widgetOf(label));
    EXPECT_EQ(shown->font().pixelSize(), 11);
    const int small = label->Width();
    // The label exists already, so the new font has to reach it through its parent and then resize
    // it.
    form.setFont({"Arial", 22, framework::clWindowText});
    EXPECT_EQ(shown->font().pixelSize(), 22);
    EXPECT_GT(label->Width(), small); // and it took the size of its text in it
    label->setFont({"Arial", 9, framework::clWindowText});
    // The parent's font changes after the label got its own; 9 must stay, not turn into 30.
    form.setFont({"Arial", 30, framework::clWindowText});
    EXPECT_EQ(shown->font().pixelSize(), 9);
}

} // namespace
