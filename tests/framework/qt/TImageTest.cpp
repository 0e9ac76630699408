/*
 * Checks how a picture is fitted into its control's box and painted, and how a label sizes itself
 * to its text. The size tests compare drawnSize() with the size of shownPicture(), the prepared
 * image; the paint tests put a control on a coloured panel, grab the panel and read single pixels.
 * Image and label also run through the same mouse sequence, so that both keep one rule for
 * OnClick.
 */
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

using framework::TImage;

namespace {

QImage monoPicture(QSize size)
{
    QImage picture(size, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // In a one-bit image fill() takes a colour index, so 1 makes all of it white; a new QImage
    // holds undefined pixels until then.
    picture.fill(1);
    return picture;
}

TEST(TImage, ScalesALargerPictureDownToFitKeepingItsProportionsAndDrawsOneThatFitsAtItsOwnSize)
{
    struct Case
    {
        QSize picture;
        QSize box;
        bool proportional;
        QSize drawn;
    };
    // The smaller of the two ratios decides: 33/780 is below 105/2369, and 2369 * 33/780 = 100.2
    // gives a width of 100. The fraction is dropped: 210 x 33 halves to 105 x 16.5, drawn 16 high.
    // Without proportional the picture keeps its size even where it exceeds the box.
    const Case cases[] = {
        {{2369, 780}, {105, 33}, true, {100, 33}},
        {{50, 20}, {105, 33}, true, {50, 20}},   // fits: not enlarged
        {{105, 33}, {105, 33}, true, {105, 33}},
        {{210, 33}, {105, 33}, true, {105, 16}}, // too wide
        {{2369, 780}, {105, 33}, false, {2369, 780}},
    };
    for (const Case &c : cases) {
        TImage image;
        image.resize(c.box);
        image.setProportional(c.proportional);
        image.setPicture(monoPicture(c.picture));
        EXPECT_EQ(image.drawnSize(), c.drawn) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(image.shownPicture().size(), c.drawn);
    }
}

TEST(TImage, TheLogoIsAOneBitPictureShownAt100By33)
{
    const QImage logo(QStringLiteral(VIRELDO_SOURCE_DIR "/src/app/resources/logo.bmp"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.depth(), 1);
    TImage image;
    image.resize(105, 33);
    image.setProportional(true);
    image.setPicture(logo);
    EXPECT_EQ(image.drawnSize(), QSize(100, 33));
}

TEST(TImage, LeavesOutTheWhiteOfAOneBitPictureDrawsAtTheTopLeftAndScalesOnce)
{
    framework::TPanel footer;
    const QColor blue(177, 201, 255);
    footer.setColor(blue);
    footer.resize(120, 50);
    auto *image = new TImage(&footer);
    image->setGeometry(0, 0, 105, 33);
    image->setProportional(true);
    image->setTransparent(true);
    // 105/400 = 0.2625 is the smaller ratio, hence 26 high. The black half ends near x 52, between
    // the probes at x 10 and x 90.
    QImage picture = monoPicture({400, 100}); // shown at 105 x 26
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, 0); // the left half black
    image->setPicture(picture);
    footer.show();

    const QImage shot = footer.grab().toImage();
    EXPECT_LT(qGray(shot.pixel(10, 10)), 40);           // a black stroke
    EXPECT_EQ(QColor(shot.pixel(90, 10)), blue);        // white: the footer shows through
    EXPECT_EQ(QColor(shot.pixel(10, 30)), blue);        // below the scaled picture
    // Centred in the box of 33, the 26 rows would start at row 3 and this pixel would be blue.
    EXPECT_LT(qGray(shot.pixel(0, 0)), 40);             // at the top-left corner, not centred

    // cacheKey() identifies the image data, so the same key after two more paints means that
    // painting reuses the scaled picture. A resize must prepare a new one, here at 52/400 = 0.13,
    // which gives 52 x 13.
    const qint64 prepared = image->shownPicture().cacheKey();
    (void)footer.grab();
    (void)footer.grab();
    EXPECT_EQ(image->shownPicture().cacheKey(), prepared);
    image->resize(52, 33);
    EXPECT_NE(image->shownPicture().cacheKey(), prepared);
    EXPECT_EQ(image->shownPicture().size(), QSize(52, 13));
}

TEST(TImage, WithoutTransparencyWhiteIsDrawn)
{
    framework::TPanel footer;
    footer.setColor(QColor(177, 201, 255));
    footer.resize(120, 50);
    auto *image = new TImage(&footer);
    image->setGeometry(0, 0, 105, 33);
    image->setPicture(monoPicture({20, 10}));
    footer.show();
    EXPECT_EQ(QColor(footer.grab().toImage().pixel(5, 5)), QColor(Qt::white));
}

TEST(ClickableControls, ClickOnceForAPressAndReleaseInsideAndOnceForADoubleClick)
{
    QWidget window;
    auto *image = new TImage(&window);
    image->setGeometry(0, 0, 105, 33);
    auto *label = new framework::TLabel(&window);
    label->move(120, 8);
    label->setCaption(QStringLiteral("www.example.com"));
    window.show();
    for (QWidget *control : {static_cast<QWidget *>(image), static_cast<QWidget *>(label)}) {
        int clicks = 0;
        const framework::TNotifyEvent count = [&](framework::TObject *sender) {
            EXPECT_EQ(sender, control);
            ++clicks;
        };
        if (control == image)
            image->OnClick = count;
        else
            label->OnClick = count;
        using namespace frameworktest;
        press(control, {2, 2});
        release(control, {2, 2});
        press(control, {2, 2});
        release(control, {-5, 2}); // the pointer left the control
        doubleClick(control, {2, 2});
        press(control, {2, 2}, Qt::MiddleButton);
        release(control, {2, 2}, Qt::MiddleButton);
        // One from the first press and release, one from the double click; the release outside and
        // the middle button add none.
        EXPECT_EQ(clicks, 2);
    }
}

TEST(TLabel, IsSizedToItsTextAndShowsItsParentsColourBehindIt)
{
    framework::TPanel footer;
    const QColor blue(177, 201, 255);
    footer.setColor(blue);
    footer.resize(300, 50);
    auto *label = new framework::TLabel(&footer);
    label->move(10, 10);
    label->setCaption(QStringLiteral("Label1"));
    const QSize short_ = label->size();
    EXPECT_EQ(short_, label->sizeHint());
    label->setCaption(QStringLiteral("$30 / 48 and some more text"));
    EXPECT_GT(label->width(), short_.width());
    EXPECT_EQ(label->size(), label->sizeHint());
    QFont big = label->font();
    big.setPixelSize(19);
    label->setFont(big);
    EXPECT_EQ(label->size(), label->sizeHint());
    // Qt's automatic text format would take this for rich text and show a bold x.
    label->setCaption(QStringLiteral("<b>x</b>")); // text, not markup
    EXPECT_EQ(label->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    footer.show();
    // A corner of the label's box that no glyph covers shows the footer's colour.
    const QImage shot = footer.grab().toImage();
    // QRect's right() and bottom() are the last column and row inside, and the geometry is
    // relative to the footer, so it indexes the shot directly.
    EXPECT_EQ(QColor(shot.pixel(label->geometry().right(), label->geometry().bottom())), blue);
}

} // namespace
