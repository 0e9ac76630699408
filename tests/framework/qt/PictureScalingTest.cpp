#include "framework/PictureScaling.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureScaling, FitsLargePicturesProportionallyAndKeepsSmallOnes)
{
    const struct {
        QSize picture, box, expected;
    } cases[] = {
        {{2369, 780}, {105, 33}, {100, 33}}, // the footer logo
        {{200, 20}, {105, 33}, {105, 10}},   // too wide: fit the width
        {{50, 20}, {105, 33}, {50, 20}},     // fits: own size, not stretched
        {{105, 33}, {105, 33}, {105, 33}},
        {{10, 1000}, {105, 33}, {1, 33}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(framework::proportionalSize(c.picture, c.box), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(PictureScaling, MonoPictureBecomesInkOnSeeThroughPaper)
{
    // Left half black, right half white, palette 0 black and 1 white like the logo.
    QImage mono(400, 100, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            mono.setPixel(x, y, 0);

    const QImage out = framework::scaledPicture(mono, {40, 10}, true);
    ASSERT_EQ(out.size(), QSize(40, 10));
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 255);
    EXPECT_EQ(qGray(out.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(out.pixel(35, 5)), 0);

    const QImage opaque = framework::scaledPicture(mono, {40, 10}, false);
    EXPECT_EQ(qAlpha(opaque.pixel(35, 5)), 255);
    EXPECT_EQ(qGray(opaque.pixel(35, 5)), 255);
}

} // namespace
