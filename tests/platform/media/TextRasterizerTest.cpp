/*
 * Checks the shared text rasterizer on three levels: which font file a name leads to, what a
 * string measures, and which pixels are drawn. The expectations are relations, such as sums,
 * doubling and mirrored rows, rather than exact widths, so they don't depend on one font's
 * metrics. The rasterizer and the bundle folder are shared by the whole process, so a test that
 * changes the folder has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "platform/media/BundleResources.h"
#include "platform/media/TextRasterizer.h"
#include "tests/support/TempHome.h"

using platform::TextRasterizer;

namespace {

// The interface's look is the bundle's, whatever fonts the machine has.
TEST(TextRasterizer, HelveticaNamesUseTheBundledSans)
{
    auto& text = TextRasterizer::shared();
    // Both sides are made canonical, so a symbolic link on the way to the bundle does not make
    // equal folders look different.
    const auto bundle = std::filesystem::canonical(platform::BundleResources::folder());
    for (const char* name : {"Helvetica", "Helvetica Neue", "Helvetica-Bold"}) {
        SCOPED_TRACE(name);
        const auto file = text.fontFile(name);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(std::filesystem::canonical(file).parent_path(), bundle);
    }
    EXPECT_EQ(text.fontFile("Helvetica Neue"), text.fontFile("Helvetica"));
    EXPECT_NE(text.fontFile("Helvetica-Bold"), text.fontFile("Helvetica"));
}

TEST(TextRasterizer, WithoutTheBundledFontAnInstalledOneStandsIn)
{
    TempHome empty;
    platform::BundleResources::setFolderForTesting(empty.path());
    auto& text = TextRasterizer::shared();
    const auto file = text.fontFile("Helvetica");
    const float width = text.measure("12", "Helvetica", 50).width;
    // The lookup and the measuring have to happen before this reset, and the checks come after it,
    // so a failing check cannot leave the override in place for later tests.
    platform::BundleResources::setFolderForTesting({});

    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_NE(file.parent_path(), empty.path());
    EXPECT_GT(width, 0);
}

// What holds for any font: widths are sums of advances, and everything scales with the size.
TEST(TextRasterizer, MeasuresByAdvanceAndLineHeight)
{
    auto& text = TextRasterizer::shared();
    const auto one = text.measure("1", "Helvetica", 50);
    const auto two = text.measure("2", "Helvetica", 50);
    const auto twelve = text.measure("12", "Helvetica", 50);
    EXPECT_GT(one.width, 0);
    // Equality with the sum means that no kerning is applied between the two digits.
    EXPECT_NEAR(twelve.width, one.width + two.width, 0.01f);
    EXPECT_GT(one.height, 0);
    EXPECT_EQ(twelve.height, one.height) << "the line height is the font's, not the text's";
    const auto doubled = text.measure("12", "Helvetica", 100);
    EXPECT_NEAR(doubled.width, 2 * twelve.width, 0.5f);
    EXPECT_NEAR(doubled.height, 2 * twelve.height, 0.01f);
    EXPECT_EQ(text.measure("", "Helvetica", 50).width, 0);
}

// "T" has its bar at the top: the drawn rows show which way up the buffer is.
TEST(TextRasterizer, DrawsInsideTheLineBoxEitherWayUp)
{
    auto& text = TextRasterizer::shared();
    const auto size = text.measure("T", "Helvetica", 50);
    // The size is cut to whole pixels, and w also serves as the row stride, so rows lie in the
    // buffer without gaps.
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    auto rowSum = [&](const std::vector<std::uint8_t>& buffer, int row) {
        return std::accumulate(buffer.begin() + row * w, buffer.begin() + (row + 1) * w, 0);
    };
    auto firstInkedRow = [&](const std::vector<std::uint8_t>& buffer) {
        for (int y = 0; y < h; ++y) {
            if (rowSum(buffer, y) > 0)
                return y;
        }
        // A buffer without ink gives h, which makes the barRow assertion below fail instead of
        // passing by chance.
        return h;
    };
    // Both buffers start at zero, so the row sums count only what draw puts there.
    std::vector<std::uint8_t> upright(static_cast<std::size_t>(w) * h, 0);
    text.draw("T", "Helvetica", 50, upright.data(), w, h, w, 0, 0);
    std::vector<std::uint8_t> flipped(upright.size(), 0);
    text.draw("T", "Helvetica", 50, flipped.data(), w, h, w, 0, 0, true);

    EXPECT_EQ(*std::max_element(upright.begin(), upright.end()), 255);
    // Smoothing can leave the first inked row only partly covered, so the width comparison below
    // uses the row after it.
    const int barRow = firstInkedRow(upright);
    ASSERT_LT(barRow, h / 2);
    // The bar is much wider than the stem below it.
    EXPECT_GT(rowSum(upright, barRow + 1), 3 * rowSum(upright, h / 2));
    // Row 0 of one buffer must match row h - 1 of the other, which shows that the flip moves rows
    // and changes no coverage.
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(rowSum(flipped, h - 1 - y), rowSum(upright, y)) << "row " << y;
}

} // namespace
