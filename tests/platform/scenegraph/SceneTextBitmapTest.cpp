/*
 * Renders short texts into bitmaps and checks their size, pixel format, character decoding,
 * clipping and refusal of bad boxes. The glyph shapes are not compared with stored pictures: one
 * test draws the same line through the shared rasteriser and expects identical coverage, another
 * compares renderings with each other. Both rest on the helper that flattens a bitmap's alpha into
 * one list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/media/TextRasterizer.h"
#include "platform/scenegraph/SceneTextBitmap.h"

using namespace platform;

namespace {

// Goes row by row from y 0, so pixel (x, y) lands at y * width + x, the layout of a coverage
// buffer whose stride equals its width.
std::vector<std::uint8_t> alphas(const SceneTextBitmap& bitmap)
{
    std::vector<std::uint8_t> out;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            out.push_back(bitmap.alphaAt(x, y));
    return out;
}

TEST(SceneTextBitmap, SidesArePowersOfTwoAndPixelsAreWhiteWithCoverageAsAlpha)
{
    // Each side is rounded up by itself to the next power of two: 300 becomes 512 and 12 becomes
    // 16, 64 stays as it is, and the fractions 0.5 and 33.2 give 1 and 64.
    const struct {
        Size box;
        int width, height;
    } cases[] = {{{300, 12}, 512, 16}, {{150, 20}, 256, 32}, {{64, 64}, 64, 64}, {{0.5f, 1}, 1, 1}, {{33.2f, 17}, 64, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width << " x " << c.box.height);
        const auto bitmap = SceneTextBitmap::render("SCAN MODE", c.box, "Helvetica", 12);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        // Two bytes a pixel, luminance and alpha: 512 x 16 makes 16384 bytes. It is an ASSERT
        // because the loops below read every pixel.
        ASSERT_EQ(bitmap->pixels.size(), static_cast<std::size_t>(c.width) * c.height * 2);
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x)
                ASSERT_EQ(bitmap->luminanceAt(x, y), 255);
    }

    // The alpha is exactly the coverage the rasteriser draws for one line at the top left.
    const auto bitmap = SceneTextBitmap::render("TARGET", {150, 15}, "Helvetica", 15);
    ASSERT_TRUE(bitmap.has_value());
    // The buffer takes the rounded sides, 256 x 16 for this 150 x 15 box; with the sides of the
    // box the lists would differ in length.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(bitmap->width) * bitmap->height, 0);
    TextRasterizer::shared().draw("TARGET", "Helvetica", 15, coverage.data(), bitmap->width, bitmap->height,
                                  bitmap->width, 0, 0);
    EXPECT_EQ(alphas(*bitmap), coverage);
    // Two blank images would also be equal, so this makes sure that something was drawn.
    EXPECT_TRUE(std::any_of(coverage.begin(), coverage.end(), [](auto a) { return a > 128; }));
}

TEST(SceneTextBitmap, NonAsciiTextIsDrawnAsItsCharactersNotItsBytes)
{
    // "é" is two UTF-8 bytes; shown byte by byte it would be the two glyphs of "Ã©".
    const auto accented = SceneTextBitmap::render("caf\xC3\xA9", {64, 16}, "Helvetica", 14);
    // These are the two bytes of é, each taken for a character of its own and encoded again.
    const auto garbled = SceneTextBitmap::render("caf\xC3\x83\xC2\xA9", {64, 16}, "Helvetica", 14);
    const auto plain = SceneTextBitmap::render("cafe", {64, 16}, "Helvetica", 14);
    ASSERT_TRUE(accented && garbled && plain);
    // Gives the right edge of the ink, not a count of inked columns: gaps between letters are
    // included, and a blank bitmap gives 0.
    const auto inkedColumns = [](const SceneTextBitmap& bitmap) {
        int last = -1;
        for (int x = 0; x < bitmap.width; ++x)
            for (int y = 0; y < bitmap.height; ++y)
                if (bitmap.alphaAt(x, y) > 0)
                    last = x;
        return last + 1;
    };
    EXPECT_NE(alphas(*accented), alphas(*garbled));
    EXPECT_NE(alphas(*accented), alphas(*plain)) << "the accent is drawn";
    EXPECT_NEAR(inkedColumns(*accented), inkedColumns(*plain), 2) << "one glyph for the é, as wide as an e";
    EXPECT_GT(inkedColumns(*garbled), inkedColumns(*accented) + 3);
}

TEST(SceneTextBitmap, TextLargerThanTheBitmapIsClippedToIt)
{
    // The box sides are already powers of two, so the bitmap must stay at 8 x 4 although the 40
    // point text needs far more room.
    const auto bitmap = SceneTextBitmap::render("A very long line of text that runs far past its box", {8, 4},
                                                "Helvetica-Bold", 40);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, 8);
    EXPECT_EQ(bitmap->height, 4);
    EXPECT_EQ(bitmap->pixels.size(), 8u * 4 * 2);
}

TEST(SceneTextBitmap, BoxesThatCannotBeDrawnAreRefusedWithAReason)
{
    // One box has a zero side, one a negative side and one a side that is too large.
    for (const Size box : {Size{0, 12}, Size{12, -1}, Size{100000, 12}}) {
        std::string error;
        EXPECT_FALSE(SceneTextBitmap::render("x", box, "Helvetica", 12, &error).has_value());
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("SceneTextBitmap: ", 0), 0u) << error;
    }
}

} // namespace
