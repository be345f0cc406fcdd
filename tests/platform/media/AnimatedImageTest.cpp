/*
 * Tests the decoding of animated GIFs by encoding small ones in memory and reading them back.
 * filled() describes a frame of one colour, encodeGif() turns a canvas size, the palette and a
 * list of frames into bytes, and AnimatedImage::decode() yields frames already composed onto the
 * canvas. The cases cover composition and delays, a file that ends early and a picture over the
 * pixel limit.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include "platform/media/AnimatedImage.h"
#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"

using platform::AnimatedImage;
using testpictures::GifFrame;
using testpictures::Rgba;

namespace {

// Palette: 0 black, 1 red, 2 green, 3 blue.
const std::vector<std::uint8_t> palette{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

GifFrame filled(int left, int top, int width, int height, std::uint8_t index, double delay, int disposal = DISPOSE_DO_NOT)
{
    GifFrame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.delay = delay;
    frame.disposal = disposal;
    // The cast applies to width before the multiplication, so the area is computed as a size_t
    // rather than an int.
    frame.indices.assign(static_cast<std::size_t>(width) * height, index);
    return frame;
}

TEST(AnimatedImage, FramesComposeOntoTheCanvasWithTheirDelays)
{
    GifFrame third = filled(0, 0, 4, 1, 3, 0.0);
    // Index 0 is black in the palette, but as the transparent index it paints nothing, so this
    // frame touches only x = 0 and x = 3 of the top row.
    third.transparentIndex = 0;
    third.indices = {3, 0, 0, 3};
    const auto bytes = testpictures::encodeGif(4, 2, palette, {
        filled(0, 0, 4, 2, 1, 0.1),                         // all red
        filled(2, 0, 2, 2, 2, 0.2, DISPOSE_BACKGROUND),     // right half green, cleared afterwards
        third,                                              // blue at both ends of the top row
    });
    const auto gif = AnimatedImage::decode(bytes, platform::defaultImagePixelLimit);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->frameCount(), 3u);
    EXPECT_DOUBLE_EQ(*gif->frameDelay(0), 0.1);
    EXPECT_DOUBLE_EQ(*gif->frameDelay(1), 0.2);
    // A delay of 0 must come back as 0. That differs from having no delay, which is the answer for
    // index 3, past the last frame.
    EXPECT_DOUBLE_EQ(*gif->frameDelay(2), 0.0);
    EXPECT_FALSE(gif->frameDelay(3));
    EXPECT_FALSE(gif->frame(3));

    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    const auto second = gif->frame(1);
    EXPECT_EQ(testpictures::at(*second, 1, 1), red);
    // Disposal takes effect after a frame has been shown, so the green half is still there in its
    // own frame and gone in the next.
    EXPECT_EQ(testpictures::at(*second, 2, 1), green);
    const auto last = gif->frame(2);
    EXPECT_EQ(testpictures::at(*last, 0, 0), blue);
    EXPECT_EQ(testpictures::at(*last, 1, 0), red);   // transparent index keeps what was there
    EXPECT_EQ(testpictures::at(*last, 2, 0), clear); // the green half was disposed to background
    EXPECT_EQ(testpictures::at(*last, 3, 0), blue);
    // Going back starts from the first frame again.
    EXPECT_EQ(testpictures::at(*gif->frame(0), 3, 1), red);
    // Pixel (3, 1) was clear in the last frame, so green here shows that the canvas was rebuilt
    // from frame 0.
    EXPECT_EQ(testpictures::at(*gif->frame(1), 3, 1), green);
}

TEST(AnimatedImage, ACutFileKeepsTheFramesBeforeTheCut)
{
    auto bytes = testpictures::encodeGif(8, 8, palette, {
        filled(0, 0, 8, 8, 1, 0.1), filled(0, 0, 8, 8, 2, 0.1), filled(0, 0, 8, 8, 3, 0.1)});
    // Decoding the whole file first shows that the lower count below comes from the cut and not
    // from the encoder.
    const auto whole = AnimatedImage::decode(bytes, platform::defaultImagePixelLimit);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->frameCount(), 3u);
    // A GIF ends in a trailer of one byte, so dropping 12 bytes reaches into the third frame and
    // leaves it incomplete.
    bytes.resize(bytes.size() - 12);
    const auto cut = AnimatedImage::decode(bytes, platform::defaultImagePixelLimit);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->frameCount(), 2u);
}

TEST(AnimatedImage, RefusesMorePixelsThanTheLimit)
{
    // 50 * 50 = 2500 pixels, more than the 1000 allowed below.
    const auto bytes = testpictures::encodeGif(50, 50, palette, {filled(0, 0, 50, 50, 1, 0.1)});
    std::string error;
    EXPECT_FALSE(AnimatedImage::decode(bytes, 1000, &error));
    EXPECT_EQ(error, "ImageCodec: GIF of 50 x 50 pixels exceeds the limit of 1000 pixels");
    // The still decoder answers the first frame.
    const auto still = platform::ImageCodec::decode(bytes);
    ASSERT_TRUE(still);
    EXPECT_EQ(testpictures::at(*still, 10, 10), (Rgba{255, 0, 0, 255}));
}

} // namespace
