/*
 * Checks how pictures are drawn into plain byte buffers: turning them upright, premultiplying
 * alpha, converting to grey and scaling. The sources are tiny generated pictures whose results can
 * be worked out by hand. For orientation, labelled gives each pixel a colour made from its stored
 * position, drawnAt reads a pixel of the result, and stored says which colour to expect there.
 */
#include <gtest/gtest.h>

#include "platform/media/ImageDrawing.h"
#include "tests/platform/media/TestPictures.h"

using platform::BitmapLayout;
using platform::Image;
using platform::ImageOrientation;
using testpictures::Rgba;

namespace {

// A 3 x 2 picture whose every pixel names its own stored position.
Image labelled()
{
    // Position (2, 1) becomes red 20, green 10. The function stored repeats this formula, so the
    // two have to change together.
    return testpictures::make(3, 2, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0, 255};
    });
}

// Expects 4 bytes per pixel and rows without padding. The width is that of the drawn buffer, which
// for a quarter turn is not the width of the stored picture.
Rgba drawnAt(const std::vector<std::uint8_t>& buffer, int width, int x, int y)
{
    const std::uint8_t* p = buffer.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Rgba stored(int x, int y)
{
    return {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0, 255};
}

TEST(ImageDrawing, EveryOrientationIsDrawnUpright)
{
    // Three corners are enough to tell the eight orientations apart, since no two of them agree in
    // all three.
    struct Case {
        ImageOrientation orientation;
        int width, height;                 // upright
        int topLeftX, topLeftY;            // stored pixel that appears at the upright top left
        int topRightX, topRightY;          // ... and at the upright top right
        int bottomLeftX, bottomLeftY;
    };
    // Right, for example, draws 3 x 2 as 2 x 3: the stored bottom left (0, 1) comes to the top
    // left and the stored top left (0, 0) to the top right, a quarter turn clockwise.
    const Case cases[] = {
        {ImageOrientation::Up, 3, 2, 0, 0, 2, 0, 0, 1},
        {ImageOrientation::UpMirrored, 3, 2, 2, 0, 0, 0, 2, 1},
        {ImageOrientation::Down, 3, 2, 2, 1, 0, 1, 2, 0},
        {ImageOrientation::DownMirrored, 3, 2, 0, 1, 2, 1, 0, 0},
        {ImageOrientation::LeftMirrored, 2, 3, 0, 0, 0, 1, 2, 0},
        {ImageOrientation::Right, 2, 3, 0, 1, 0, 0, 2, 1},
        {ImageOrientation::RightMirrored, 2, 3, 2, 1, 2, 0, 0, 1},
        {ImageOrientation::Left, 2, 3, 2, 0, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        Image picture = labelled();
        picture.orientation = c.orientation;
        EXPECT_EQ(picture.uprightWidth(), c.width);
        // The target has exactly the upright size, so nothing is scaled or blended and the colours
        // can be compared for equality.
        const auto out = platform::drawImage(picture, c.width, c.height, BitmapLayout::Rgba8Premultiplied);
        EXPECT_EQ(drawnAt(out, c.width, 0, 0), stored(c.topLeftX, c.topLeftY));
        EXPECT_EQ(drawnAt(out, c.width, c.width - 1, 0), stored(c.topRightX, c.topRightY));
        EXPECT_EQ(drawnAt(out, c.width, 0, c.height - 1), stored(c.bottomLeftX, c.bottomLeftY));
    }
}

TEST(ImageDrawing, OrientationCanBeIgnored)
{
    Image picture = labelled();
    picture.orientation = ImageOrientation::Right;
    platform::DrawOptions options;
    options.applyOrientation = false;
    const auto out = platform::drawImage(picture, 3, 2, BitmapLayout::Rgba8Premultiplied, options);
    EXPECT_EQ(drawnAt(out, 3, 2, 0), stored(2, 0));
}

TEST(ImageDrawing, PremultipliesAndConvertsToGrey)
{
    const Image picture = testpictures::make(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 100, 0, 128} : Rgba{255, 255, 255, 255};
    });
    const auto rgba = platform::drawImage(picture, 2, 1, BitmapLayout::Rgba8Premultiplied);
    // Each colour is multiplied by alpha / 255: 255 becomes 128, and 100 * 128 / 255 = 50.2
    // becomes 50.
    EXPECT_EQ(drawnAt(rgba, 2, 0, 0), (Rgba{128, 50, 0, 128}));
    const auto grey = platform::drawImage(picture, 2, 1, BitmapLayout::Grey8);
    ASSERT_EQ(grey.size(), 2u);
    // The grey is premultiplied too: (76.2 + 58.7) * 128 / 255 is about 67.7, so a translucent
    // pixel comes out as if over black.
    EXPECT_NEAR(grey[0], (255 * 0.299 + 100 * 0.587) * 128 / 255, 1);
    EXPECT_EQ(grey[1], 255);
}

TEST(ImageDrawing, ShrinkingAveragesAndEnlargingInterpolates)
{
    // 4 x 2 stripes of 0 and 200 shrink to 2 x 1 of the mean.
    const Image stripes = testpictures::make(4, 2, [](int x, int) {
        const std::uint8_t v = x % 2 ? 200 : 0;
        return Rgba{v, v, v, 255};
    });
    // Each target pixel covers a 2 x 2 block holding two 0s and two 200s.
    const auto small = platform::drawImage(stripes, 2, 1, BitmapLayout::Grey8);
    EXPECT_NEAR(small[0], 100, 1);
    EXPECT_NEAR(small[1], 100, 1);

    const Image pair = testpictures::make(2, 1, [](int x, int) {
        const std::uint8_t v = x ? 200 : 0;
        return Rgba{v, v, v, 255};
    });
    // With pixel centres lined up, the four targets fall at -0.25, 0.25, 0.75 and 1.25 between the
    // sources 0 and 1. The outer two are held at the edge, giving 0 and 200; the inner two give 50
    // and 150.
    const auto wide = platform::drawImage(pair, 4, 1, BitmapLayout::Grey8);
    EXPECT_EQ(wide[0], 0);
    EXPECT_NEAR(wide[1], 50, 1);
    EXPECT_NEAR(wide[2], 150, 1);
    EXPECT_EQ(wide[3], 200);

    platform::DrawOptions nearest;
    nearest.interpolation = platform::Interpolation::None;
    const auto blocky = platform::drawImage(pair, 4, 1, BitmapLayout::Grey8, nearest);
    EXPECT_EQ(blocky, (std::vector<std::uint8_t>{0, 0, 200, 200}));
}

TEST(ImageDrawing, EmptyTargetsAndPictures)
{
    EXPECT_TRUE(platform::drawImage(labelled(), 0, 5, BitmapLayout::Grey8).empty());
    // An empty picture still fills the buffer asked for, 2 * 2 * 4 = 16 bytes, with transparent
    // black.
    const auto fromEmpty = platform::drawImage(Image{}, 2, 2, BitmapLayout::Rgba8Premultiplied);
    EXPECT_EQ(fromEmpty, std::vector<std::uint8_t>(16, 0));
}

} // namespace
