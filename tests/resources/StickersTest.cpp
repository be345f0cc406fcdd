/*
 * Checks the sticker, glasses and overlay pictures by sampling their pixels, so that a wrong size,
 * a hard colour edge or a misplaced lens fails here and not on screen. Each test loads its
 * pictures by name, first makes sure that they decoded or have the expected size where later reads
 * depend on it, and then compares alpha, colour and proportions with fixed limits. The tests share
 * only the constant list of sticker names, which two of them walk, and may run in any order. The
 * limits leave a few levels of slack where the source is a JPEG.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/media/AnimatedImage.h"
#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// Every sticker kept as a colour picture plus a separate alpha picture, with its menu thumbnail.
const std::vector<std::string> separateAlphaSets = {
    "blonde-wig1", "blonde-wig2", "hair1", "hair2", "hair3", "hair4", "hair5", "hair6", "rainbow-wig", "red-wig",
    "moustache1", "moustache2", "moustache3", "moustache4", "moustache5", "moustache6", "moustache7", "moustache8",
    "baby-teeth", "dog-nose", "missing-teeth", "smile1", "smile2", "smile3", "snout", "bucktooth", "cat-ear",
    "cat-eye", "cat-mouth", "ear", "gold-tooth", "mask", "baby-hat", "beret1", "beret2", "top-hat", "top-hat2",
    "viking-hat", "winter-hat", "wizard-hat", "wizard-hat2", "party-hat", "pirate-hat", "purple-hat", "red-hat",
    "santa-hat", "bowler-hat", "captains-hat", "chef-hat", "chefs-hat2", "cowboy-hat2", "jester-hat", "sombrero",
    "crown", "crown1", "crown3", "crown4", "heart", "star", "bow-tie", "cowboy-scarf"};

// The cast has to come before the division: 960 by 394 gives 2.44, where integers would give 2.
double aspect(const platform::Image& image) { return static_cast<double>(image.width) / image.height; }

// Mean colour distance between fully transparent pixels that touch the shape and the opaque
// pixels two steps inside: small when the colour was carried past the edge.
double edgeBleed(const platform::Image& colour, const platform::Image& alpha)
{
    double total = 0;
    int count = 0;
    // The margin of two columns keeps x + dx inside the row. Only every second row is read, which
    // halves the work and still gives a fair mean.
    for (int y = 2; y < colour.height - 2; y += 2)
        for (int x = 2; x < colour.width - 2; ++x) {
            // The limits 3 and 252 stand in for 0 and 255 because JPEG compression shifts flat
            // areas by a few levels. Half-transparent pixels of a soft edge match neither limit
            // and are left out.
            if (alpha.pixel(x, y)[0] > 3) continue;
            // Only the left and right neighbours are tried, so a level edge adds no samples. A
            // transparent pixel with the shape on both sides counts twice.
            for (int dx : {-2, 2}) {
                if (alpha.pixel(x + dx, y)[0] < 252) continue;
                const std::uint8_t* out = colour.pixel(x, y);
                const std::uint8_t* in = colour.pixel(x + dx, y);
                // The mean over three channels: (200, 100, 50) outside against (230, 100, 20)
                // inside adds (30 + 0 + 30) / 3 = 20.
                total += (std::abs(out[0] - in[0]) + std::abs(out[1] - in[1]) + std::abs(out[2] - in[2])) / 3.0;
                ++count;
            }
        }
    // Without any pair the result is 0 and not a division by zero. That a solid shape exists at
    // all is checked in the test of the four pictures.
    return count ? total / count : 0;
}

} // namespace

TEST(StickerSets, EachHasFourPicturesOfMatchingAspect)
{
    // Pins the length of the list, so that a name dropped from it is noticed and does not simply
    // go unchecked.
    ASSERT_EQ(separateAlphaSets.size(), 61u);
    for (const std::string& name : separateAlphaSets) {
        SCOPED_TRACE(name);
        const platform::Image rgb = picture(name + "-rgb.jpg"), alpha = picture(name + "-alpha.jpg");
        const platform::Image thumbRgb = picture(name + "-thumb-rgb.jpg"), thumbAlpha = picture(name + "-thumb-alpha.jpg");
        // A picture that did not load ends the whole test, not just this name, because the reads
        // below need its pixels.
        ASSERT_FALSE(rgb.isEmpty() || alpha.isEmpty() || thumbRgb.isEmpty() || thumbAlpha.isEmpty());
        EXPECT_EQ(rgb.width, alpha.width);
        EXPECT_EQ(rgb.height, alpha.height);
        EXPECT_EQ(thumbRgb.width, thumbAlpha.width);
        EXPECT_EQ(thumbRgb.height, thumbAlpha.height);
        EXPECT_LT(std::max(thumbRgb.width, thumbRgb.height), std::max(rgb.width, rgb.height));
        // The quotient of the two aspects makes the tolerance 1% whatever the shape. For a picture
        // of 400 by 200, a thumbnail of 100 by 50 passes, while 100 by 51 gives 0.98 and fails.
        EXPECT_NEAR(aspect(thumbRgb) / aspect(rgb), 1.0, 0.01);
        // The shape: clear at the corners, solid somewhere.
        EXPECT_LT(alpha.pixel(0, 0)[0], 8);
        int solid = 0;
        // The mask is read from red, the first of the four bytes of each pixel. More than a
        // twentieth must be solid: over 1000 pixels in a picture of 200 by 100.
        for (std::size_t i = 0; i < alpha.pixels.size(); i += 4) solid += alpha.pixels[i] > 250;
        EXPECT_GT(solid, alpha.width * alpha.height / 20);
    }
}

TEST(StickerSets, ColourBleedsPastTheAlphaEdge)
{
    // Without bleeding, the colour under transparent pixels is black or white, and linear
    // filtering of the straight alpha draws a dark or light fringe round every sticker.
    for (const std::string& name : separateAlphaSets) {
        SCOPED_TRACE(name);
        const platform::Image rgb = picture(name + "-rgb.jpg"), alpha = picture(name + "-alpha.jpg");
        ASSERT_FALSE(rgb.isEmpty() || alpha.isEmpty());
        // Colour that runs on unchanged past the edge measures about 0, whereas a mid grey of 128
        // beside black measures 128.
        EXPECT_LT(edgeBleed(rgb, alpha), 40.0);
    }
}

TEST(Glasses, FramesAndMasksHaveTheirSizesAndLensOpenings)
{
    // The rectangle encloses the lens opening, in pixels from the top left. The centre is given
    // separately because it need not be the middle of the rectangle: the first lens has its middle
    // column at 238 but its centre at 227.
    struct Lens {
        int x, y, w, h;
        double cx, cy;
    };
    // Entry n - 1 describes frame n. The size holds for the frame and its mask alike, which lets
    // one pair of coordinates address both.
    struct Case {
        int width, height;
        Lens lenses[2];
    } cases[8] = {
        {960, 394, {{46, 35, 384, 336, 227, 192}, {534, 35, 384, 336, 732, 192}}},
        {539, 209, {{24, 22, 216, 165, 132, 104.5}, {301, 21, 216, 165, 409, 103.5}}},
        {493, 233, {{22, 21, 192, 192, 117.5, 117}, {279, 20, 192, 192, 375.5, 117}}},
        {600, 263, {{16, 16, 247, 232, 134, 124}, {337, 16, 247, 232, 462, 124}}},
        {600, 162, {{41, 18, 213, 126, 147, 77}, {344, 17, 213, 126, 452, 77}}},
        {508, 198, {{13, 35, 222, 149, 120, 106}, {271, 35, 222, 149, 386, 106}}},
        {600, 188, {{71, 37, 207, 137, 174, 103}, {323, 37, 207, 137, 427, 103}}},
        {968, 289, {{76, 32, 331, 232, 237, 138}, {561, 32, 331, 232, 731, 140}}},
    };
    for (int n = 1; n <= 8; ++n) {
        const Case& c = cases[n - 1];
        const std::string frameName = "frame" + std::to_string(n) + ".png", maskName = "frame" + std::to_string(n) + "mask.gif";
        SCOPED_TRACE(frameName);
        const platform::Image frame = picture(frameName);
        const auto bytes = bytesOf(folder() / maskName);
        const auto mask = platform::AnimatedImage::decode(bytes, 1u << 24);
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->frameCount(), 1u);
        const auto m = mask->frame(0);
        ASSERT_TRUE(m);
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        ASSERT_EQ(m->width, c.width);
        ASSERT_EQ(m->height, c.height);
        for (const Lens& lens : c.lenses) {
            // The last column is x + w - 1, so the first lens runs from 46 to 429. The mask must
            // be black at all four corners, which means the opening is rounded inside its
            // rectangle.
            const int corners[4][2] = {{lens.x, lens.y}, {lens.x + lens.w - 1, lens.y}, {lens.x, lens.y + lens.h - 1},
                                       {lens.x + lens.w - 1, lens.y + lens.h - 1}};
            for (const auto& corner : corners) EXPECT_LT(m->pixel(corner[0], corner[1])[0], 8) << "corner " << corner[0] << "," << corner[1];
            // A centre ending in .5 lies between two pixels, and the cast takes the lower one:
            // 104.5 reads row 104.
            const int cx = static_cast<int>(lens.cx), cy = static_cast<int>(lens.cy);
            EXPECT_GT(m->pixel(cx, cy)[0], 247) << "lens centre";
            EXPECT_EQ(frame.pixel(cx, cy)[3], 0) << "the frame is open at the lens";
            // The rim stands just above the lens rectangle.
            EXPECT_GT(frame.pixel(lens.x + lens.w / 2, lens.y - 3)[3], 200) << "no rim above the lens";
        }
        // The lens is drawn after the frame: its white area never reaches under the rim.
        int underRim = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) underRim += m->pixel(x, y)[0] > 128 && frame.pixel(x, y)[3] > 128;
        EXPECT_EQ(underRim, 0);
    }
}

TEST(Overlays, AnimatedStarLoopsWithBinaryTransparency)
{
    const auto bytes = bytesOf(folder() / "animated-star-image-0151.gif");
    const auto gif = platform::AnimatedImage::decode(bytes, 1u << 24);
    ASSERT_TRUE(gif);
    // With 16 to 24 frames and the delay limits below, one loop adds up to between 0.96 and 2.4.
    EXPECT_GE(gif->frameCount(), 16u);
    EXPECT_LE(gif->frameCount(), 24u);
    bool moves = false;
    const auto first = gif->frame(0);
    ASSERT_TRUE(first);
    for (std::size_t i = 0; i < gif->frameCount(); ++i) {
        SCOPED_TRACE(i);
        // A frame without a delay becomes 0 and so fails the lower limit.
        const double delay = gif->frameDelay(i).value_or(0);
        EXPECT_GE(delay, 0.06);
        EXPECT_LE(delay, 0.1);
        const auto frame = gif->frame(i);
        ASSERT_TRUE(frame);
        // GIF transparency is one palette index, with no levels between. The assertion stops at
        // the first bad pixel, which avoids a message for each one.
        for (std::size_t p = 3; p < frame->pixels.size(); p += 4) ASSERT_TRUE(frame->pixels[p] == 0 || frame->pixels[p] == 255);
        // Frame 0 is compared with itself and never differs, so only a later frame can set this.
        moves = moves || frame->pixels != first->pixels;
        EXPECT_EQ(frame->pixel(0, 0)[3], 0);
        EXPECT_EQ(frame->pixel(64, 64)[3], 255);
    }
    EXPECT_TRUE(moves);
}

TEST(Overlays, BeardsCrossHairAndFacePaintHaveTheirShapes)
{
    for (int n = 1; n <= 7; ++n) {
        const std::string name = "beard" + std::to_string(n) + ".png";
        SCOPED_TRACE(name);
        const platform::Image beard = picture(name);
        EXPECT_GE(beard.width, 512);
        int hair = 0, clear = 0;
        // Starts at 3 to read alpha alone. Soft pixels count as neither, and both extremes must
        // fill more than a tenth: over 26214 pixels at 512 by 512.
        for (std::size_t i = 3; i < beard.pixels.size(); i += 4) hair += beard.pixels[i] == 255, clear += beard.pixels[i] == 0;
        EXPECT_GT(hair, static_cast<int>(beard.pixels.size() / 4 / 10));
        EXPECT_GT(clear, static_cast<int>(beard.pixels.size() / 4 / 10));
    }
    // The cross-hair: white lines with a dark edge, so that it reads on white and on red. The
    // display draws it at its pixel size.
    const platform::Image scope = picture("sniper.png");
    EXPECT_EQ(scope.width, scope.height);
    EXPECT_EQ(scope.width, 128);
    int light = 0, dark = 0;
    for (std::size_t i = 0; i < scope.pixels.size(); i += 4) {
        // Blue is tested along with red, so that a red line does not pass for white. The dark
        // count accepts low alpha because the edge may be soft.
        light += scope.pixels[i + 3] > 250 && scope.pixels[i] > 240 && scope.pixels[i + 2] > 240;
        dark += scope.pixels[i + 3] > 60 && scope.pixels[i] < 40;
    }
    EXPECT_GT(light, 300);
    EXPECT_GT(dark, 300);
    const platform::Image paint = picture("clown.png");
    EXPECT_NEAR(static_cast<double>(paint.width) / paint.height, 9.0 / 16.0, 0.01);
    EXPECT_EQ(paint.pixel(0, 0)[3], 0);
    const platform::Image arrow = picture("arrow_right.png");
    EXPECT_EQ(arrow.width, 300);
    EXPECT_EQ(arrow.height, 60);
}
