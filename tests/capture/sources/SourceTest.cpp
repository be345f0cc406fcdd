/*
 * Tests the behaviour shared by all sources, using TestSource, whose pixels and size can be set
 * directly. The lookups and the average read the pixel data, while aspect, texture scales and
 * still size need only the dimensions. Awkward input gets most of the attention: coordinates
 * outside the picture, sizes of zero, pictures too small to sample and no data at all.
 */
#include "capture/sources/Source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/app/FrameLoopFakes.h"

namespace {

// Each pixel's red byte is its column and green byte its row.
std::vector<std::uint8_t> coordinatePicture(int width, int height, int rowSkip) {
    // A row takes rowSkip pixels, which may be more than width; the surplus stays zero. Column and
    // row are kept in a byte, so they are unique only up to 255.
    std::vector<std::uint8_t> rgba(std::size_t(rowSkip) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            rgba[(std::size_t(y) * rowSkip + x) * 4 + 0] = std::uint8_t(x);
            rgba[(std::size_t(y) * rowSkip + x) * 4 + 1] = std::uint8_t(y);
        }
    return rgba;
}

} // namespace

TEST(Source, PixelLookupWrapsOnceAndFallsBackToTheOrigin) {
    TestSource source;
    // Rows are 128 pixels apart though only 100 are used, so a lookup that stepped by the width
    // would land on the wrong pixel.
    source.setPicture(coordinatePicture(100, 40, 128), 100, 40, 128);
    struct Case {
        float x, y;
        int column, row;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One whole turn is added or taken off: -0.25 becomes 0.75, column 75, and 1.5 becomes 0.5,
    // column 50. Exactly 1 wraps to 0. If either coordinate is still outside, or not a number,
    // both are dropped: 2.5, 0.5 gives column 0 and row 0, not row 20.
    const Case cases[] = {
        {0, 0, 0, 0},         {0.5f, 0.5f, 50, 20}, {1, 0.25f, 0, 10},    {0.25f, 1, 25, 0},
        {-0.25f, 0, 75, 0},   {0, -0.5f, 0, 20},    {1.5f, 0, 50, 0},     {2.5f, 0.5f, 0, 0},
        {-1.5f, 0.5f, 0, 0},  {nan, 0.5f, 0, 0},    {1e30f, 0.5f, 0, 0},  {0.999f, 0.999f, 99, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const std::uint8_t* pixel = source.getPixelAtX(c.x, c.y);
        ASSERT_NE(pixel, nullptr);
        EXPECT_EQ(pixel[0], c.column);
        EXPECT_EQ(pixel[1], c.row);
    }
}

TEST(Source, NoPixelWithoutData) {
    TestSource source;
    EXPECT_FALSE(source.gotSourceData());
    EXPECT_EQ(source.getPixelAtX(0.5f, 0.5f), nullptr);
}

TEST(Source, AverageSamplesFortyTwoPixelsOfA128Picture) {
    TestSource source;
    std::vector<std::uint8_t> black(128 * 128 * 4, 0);
    // Only the first sample, at column 42 of row 42, is white.
    std::size_t sample = (42 * 128 + 42) * 4;
    black[sample] = black[sample + 1] = black[sample + 2] = 255;
    // A pixel between the sampled columns is never read.
    std::size_t unsampled = (42 * 128 + 43) * 4;
    black[unsampled] = black[unsampled + 1] = black[unsampled + 2] = 255;
    source.setPicture(black, 128, 128, 128);
    source.calcAverage();
    // One white sample counts as 1 and the other 41 as 0.
    EXPECT_FLOAT_EQ(source.average(), 1.0f / 42.0f);
}

TEST(Source, AverageOfATinyPictureStaysANumber) {
    TestSource source;
    source.setPicture(std::vector<std::uint8_t>(2 * 2 * 4, 255), 2, 2, 2);
    source.calcAverage();
    EXPECT_TRUE(std::isfinite(source.average()));
    // The picture is all white, so 0 rather than 1 shows that no sample was taken; dividing by
    // that count of zero would not give a finite number.
    EXPECT_EQ(source.average(), 0.0f);
}

TEST(Source, AspectAndTextureInfoFollowRotationAndSurviveZeroSizes) {
    struct Case {
        int width, height;
        bool rotated;
        float aspect, xScale, yScale;
    };
    // Rotation swaps the sides before the division: 200 x 100 turned has aspect 100 / 200 = 0.5
    // and scales 1 and 2. A zero side gives 1 throughout instead of a division by zero.
    const Case cases[] = {
        {200, 100, false, 2.0f, 2.0f, 1.0f}, {100, 200, false, 0.5f, 1.0f, 2.0f},
        {200, 100, true, 0.5f, 1.0f, 2.0f},  {0, 100, false, 1.0f, 1.0f, 1.0f},
        {100, 0, true, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.rotated ? " rotated" : ""));
        TestSource source;
        source.setSize(c.width, c.height);
        source.setRotated(c.rotated);
        float info[3] = {};
        // The view size is the same in each case and does not enter the expected scales, which
        // follow from the picture alone.
        source.getTextureInfo(info, {320, 480});
        EXPECT_FLOAT_EQ(source.aspectRatio(), c.aspect);
        EXPECT_FLOAT_EQ(info[0], c.xScale);
        EXPECT_FLOAT_EQ(info[1], c.yScale);
    }
}

TEST(Source, BaseAnswers) {
    TestSource source;
    EXPECT_EQ(Source::standardWidth(), 360);
    EXPECT_EQ(Source::standardHeight(), 480);
    EXPECT_EQ(source.flashMode(), 2);
    EXPECT_TRUE(source.hasMotion());
    EXPECT_TRUE(source.readyToTakePicture());
    EXPECT_FALSE(source.takePicture());
    // Being ready and being able are separate answers: the base source is ready at once but has no
    // picture to take.
    EXPECT_FALSE(source.canTakePicture());
    source.setSize(640, 480);
    EXPECT_EQ(source.stillSize(), (platform::Size{640, 480}));
    source.setFillerFrame(true);
    source.startFrame();
    // The filler mark lasts only until the next frame starts.
    EXPECT_FALSE(source.fillerFrame());
    source.startRecording();
    EXPECT_TRUE(source.readyToRecord());
    std::array<float, 9> matrix{};
    source.loadMatrix(matrix, {100, 100});
    // The base source leaves texture coordinates as they are; cropping is up to the sources that
    // override this.
    EXPECT_EQ(matrix, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(Source, NoAccessPromptIsEverShownWithoutAPermissionService) {
    // The flags belong to the class and outlast each source, so an earlier test could have left
    // them set.
    Source::resetPromptFlagsForTesting();
    TestSource source;
    source.askForAuthorization();
    source.askForAuthorization();
    EXPECT_FALSE(Source::photoPromptShown());
    EXPECT_FALSE(Source::audioPromptShown());
}
