// The image box: the size its picture takes, and the picture it hands out to be drawn.
#include "framework/TForm.h"
#include "framework/TImage.h"

#include "MonoBitmap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace framework {
// Sizes in failure messages.
inline std::ostream &operator<<(std::ostream &out, const TSize &size)
{
    return out << size.Width << "x" << size.Height;
}
} // namespace framework

using framework::TSize;

namespace {

TEST(TImage, ScalesALargerPictureDownToFitKeepingItsProportionsAndDrawsOneThatFitsAtItsOwnSize)
{
    struct Case
    {
        TSize picture;
        TSize box;
        bool proportional;
        TSize drawn;
    };
    // The smaller of the two ratios decides. For 2369x780 in 105x33 the height does: 33/780 is
    // below 105/2369, and 2369 * 33 / 780 gives 100. For 210x33 the width halves the picture, and
    // 16.5 is cut to 16, not rounded up. Without proportional scaling the size stays as it is,
    // even beyond the box.
    const Case cases[] = {
        {{2369, 780}, {105, 33}, true, {100, 33}},
        {{50, 20}, {105, 33}, true, {50, 20}},   // fits: not enlarged
        {{105, 33}, {105, 33}, true, {105, 33}},
        {{210, 33}, {105, 33}, true, {105, 16}}, // too wide
        {{2369, 780}, {105, 33}, false, {2369, 780}},
    };
    framework::TForm form;
    for (const Case &c : cases) {
        auto *image = new framework::TImage(&form);
        image->setBounds(0, 0, c.box.Width, c.box.Height);
        image->setProportional(c.proportional);
        image->setPicture(testsupport::monoPicture(c.picture.Width, c.picture.Height));
        EXPECT_EQ(image->drawnSize(), c.drawn) << c.picture;
        // The picture handed out must already have the drawn size, not the size of the one set.
        EXPECT_EQ(image->shownPicture().size(), c.drawn) << c.picture;
        // Deleted while the form it was created on still lives.
        delete image;
    }
}

TEST(TImage, TheLogoIsAOneBitPictureShownAt100By33)
{
    std::ifstream in(VIRELDO_SOURCE_DIR "/src/app/resources/logo.bmp", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<framework::TPicture> logo = framework::TPicture::fromBmp(file);
    // Stops the test here, since dereferencing an empty optional below would be undefined.
    ASSERT_TRUE(logo.has_value());
    EXPECT_FALSE(logo->isEmpty());
    framework::TForm form;
    framework::TImage image(&form);
    image.setBounds(0, 0, 105, 33);
    image.setProportional(true);
    image.setPicture(*logo);
    EXPECT_EQ(image.drawnSize(), (TSize{100, 33}));
}

} // namespace
