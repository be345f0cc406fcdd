#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/media/TextRasterizer.h"

using platform::TextRasterizer;

namespace {

TEST(TextRasterizer, HelveticaNamesResolveToAnInstalledSans)
{
    for (const char* name : {"Helvetica", "Helvetica Neue", "Helvetica-Bold"}) {
        SCOPED_TRACE(name);
        const auto file = TextRasterizer::shared().fontFile(name);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(file.filename().string().find("Serif"), std::string::npos) << file;
        EXPECT_EQ(file.filename().string().find("Mono"), std::string::npos) << file;
    }
    EXPECT_NE(TextRasterizer::shared().fontFile("Helvetica-Bold"), TextRasterizer::shared().fontFile("Helvetica"));
}

TEST(TextRasterizer, MeasuresByAdvanceAndLineHeight)
{
    auto& text = TextRasterizer::shared();
    const auto one = text.measure("1", "Helvetica", 50);
    const auto twelve = text.measure("12", "Helvetica", 50);
    EXPECT_GT(one.width, 10);
    EXPECT_NEAR(twelve.width, 2 * one.width, 0.01f); // digits share one advance
    EXPECT_GT(one.height, 50);
    EXPECT_LT(one.height, 70);
    EXPECT_NEAR(text.measure("12", "Helvetica", 100).width, 2 * twelve.width, 0.5f);
    EXPECT_EQ(text.measure("", "Helvetica", 50).width, 0);
}

// "T" has its bar at the top: the drawn rows show which way up the buffer is.
TEST(TextRasterizer, DrawsInsideTheLineBoxEitherWayUp)
{
    auto& text = TextRasterizer::shared();
    const auto size = text.measure("T", "Helvetica", 50);
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    auto rowSum = [&](const std::vector<std::uint8_t>& buffer, int row) {
        return std::accumulate(buffer.begin() + row * w, buffer.begin() + (row + 1) * w, 0);
    };
    auto firstInkedRow = [&](const std::vector<std::uint8_t>& buffer) {
        for (int y = 0; y < h; ++y) {
            if (rowSum(buffer, y) > 0)
                return y;
        }
        return h;
    };
    std::vector<std::uint8_t> upright(static_cast<std::size_t>(w) * h, 0);
    text.draw("T", "Helvetica", 50, upright.data(), w, h, w, 0, 0);
    std::vector<std::uint8_t> flipped(upright.size(), 0);
    text.draw("T", "Helvetica", 50, flipped.data(), w, h, w, 0, 0, true);

    EXPECT_EQ(*std::max_element(upright.begin(), upright.end()), 255);
    const int barRow = firstInkedRow(upright);
    ASSERT_LT(barRow, h / 2);
    // The bar is much wider than the stem below it.
    EXPECT_GT(rowSum(upright, barRow + 1), 3 * rowSum(upright, h / 2));
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(rowSum(flipped, h - 1 - y), rowSum(upright, y)) << "row " << y;
}

} // namespace
