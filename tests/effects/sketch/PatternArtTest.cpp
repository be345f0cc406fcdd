/*
 * Decodes the bundle's own pattern and paper pictures and measures them, without a GL context. The
 * pictures are data that the looks depend on: thresholds must be spread out and stay off black,
 * hatch cells must darken in order, and tiled papers must have sides GL can repeat. Replacing one
 * of these pictures is what these tests guard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"

// The bundle's patterns and papers keep the rules their looks read them by.

namespace {

std::optional<platform::Image> bundlePicture(const char* file) {
    return platform::ImageCodec::decodeFile(platform::BundleResources::pathFor(file));
}

// A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8. Zero
// would pass that test too, hence n > 0.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(PatternArt, ThresholdMapsKeepBlackBlackAndSpreadTheirLevels) {
    struct Case {
        const char* file;
        std::size_t levels;  // distinct thresholds at least
    };
    for (const Case& c : {Case{"bayer.png", 64}, Case{"h8x8a.png", 64}, Case{"woodcut.png", 200},
                          Case{"diamond256.png", 200}, Case{"crosshatch.png", 200}}) {
        SCOPED_TRACE(c.file);
        const auto map = bundlePicture(c.file);
        ASSERT_TRUE(map);
        std::set<int> thresholds;
        int lowest = 255;
        for (int y = 0; y < map->height; ++y)
            for (int x = 0; x < map->width; ++x) {
                // The set drops repeats, so its size counts distinct red values however often each
                // occurs.
                thresholds.insert(map->pixel(x, y)[0]);
                lowest = std::min<int>(lowest, map->pixel(x, y)[0]);
            }
        // The dither takes 0.004 off each threshold (read in red): below 2, black would pass.
        EXPECT_GE(lowest, 2);
        EXPECT_GE(thresholds.size(), c.levels);
    }
}

TEST(PatternArt, HatchCellsRunFromLightestToDarkest) {
    const auto atlas = bundlePicture("tonalmap1.png");
    ASSERT_TRUE(atlas);
    // Eight square cells side by side, so the height is also the cell width: with a height of 64,
    // cell 3 starts at column 192.
    ASSERT_EQ(atlas->width, 8 * atlas->height);
    // Above any mean of 8-bit values, so the first cell passes; after it, two equal neighbours
    // fail.
    double previous = 256;
    for (int cell = 0; cell < 8; ++cell) {
        double sum = 0;
        for (int y = 0; y < atlas->height; ++y)
            for (int x = 0; x < atlas->height; ++x) sum += atlas->pixel(cell * atlas->height + x, y)[0];
        const double mean = sum / (atlas->height * atlas->height);
        EXPECT_LT(mean, previous) << "cell " << cell;
        previous = mean;
    }
}

TEST(PatternArt, RepeatedPapersHavePowerOfTwoSides) {
    // GL ES 2 repeats only textures whose sides are powers of two.
    for (const char* file : {"pencil2.jpg", "charcoal.jpg", "canvas.jpg", "canvas2.jpg"}) {
        const auto paper = bundlePicture(file);
        ASSERT_TRUE(paper) << file;
        EXPECT_TRUE(powerOfTwo(paper->width) && powerOfTwo(paper->height)) << file;
    }
}

} // namespace
