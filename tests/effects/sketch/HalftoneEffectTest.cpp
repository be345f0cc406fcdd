#include <gtest/gtest.h>

#include <memory>

#include "effects/sketch/HalftoneEffect.h"
#include "tests/effects/sketch/LookFixture.h"

// The halftone screen: its grid as a function of the size, dots from one pixel on white to the
// largest on black, and the colour screens each taking their own channel away.

namespace {

constexpr Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};

std::shared_ptr<HalftoneEffect> blackDots() {
    auto effect = std::make_shared<HalftoneEffect>();
    effect->setUseColor(false);
    return effect;
}

class HalftoneEffectTest : public LookFixture {};

TEST(HalftoneGrid, FollowsTheSizeAndTheScaleFactor) {
    struct Case {
        float width, height, scaleFactor;
        HalftoneEffect::Grid grid;
    };
    const Case cases[] = {
        {1280, 720, 1, {1, 8, 6, 163, 123, 8.9f}},
        {720, 1280, 1, {1, 8, 6, 93, 216, 8.9f}},
        {1280, 720, 2, {1, 8, 6, 163, 123, 17.8f}},  // a dense screen: larger dots, same pitch in pixels
        {1280, 720, 0.5f, {1, 16, 12, 83, 63, 8.9f}},
        {120, 90, 1, {0.5f, 4, 3, 33, 33, 4.45f}},   // a preview: half the pitch and half the dots
        {160, 99, 1, {0.5f, 4, 3, 43, 36, 4.45f}},
        {160, 100, 1, {1, 8, 6, 23, 19, 8.9f}},
        {1280, 720, 0, {1, 8, 6, 163, 123, 8.9f}},    // no scale factor counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scaleFactor));
        const HalftoneEffect::Grid grid = HalftoneEffect::gridFor({c.width, c.height}, c.scaleFactor);
        EXPECT_EQ(grid.e, c.grid.e);
        EXPECT_EQ(grid.dx, c.grid.dx);
        EXPECT_EQ(grid.dy, c.grid.dy);
        EXPECT_EQ(grid.nx, c.grid.nx);
        EXPECT_EQ(grid.ny, c.grid.ny);
        EXPECT_FLOAT_EQ(grid.msize, c.grid.msize);
    }
}

TEST_F(HalftoneEffectTest, WhiteGivesOnePixelDotsAndBlackTheLargest) {
    struct Case {
        int width, height;
        int fewestDots, mostDots;  // on white: one pixel each, about one a cell
    };
    // 200 x 150: cells of 8 x 6; 120 x 90 is a preview with cells of 4 x 3.
    for (const Case& c : {Case{200, 150, 500, 28 * 28}, Case{120, 90, 800, 33 * 33}}) {
        SCOPED_TRACE(c.width);
        usePicture(Picture::flat(c.width, c.height, white));
        const int dots = draw(*blackDots()).darkCount();
        EXPECT_GE(dots, c.fewestDots);
        EXPECT_LE(dots, c.mostDots);
        usePicture(Picture::flat(c.width, c.height, black));
        EXPECT_GT(draw(*blackDots()).darkCount(), c.width * c.height * 85 / 100);
    }
}

TEST_F(HalftoneEffectTest, ColourScreensTakeAwayTheChannelsThePictureLacks) {
    usePicture(Picture::flat(200, 150, {255, 0, 0, 255}));
    const Shown red = draw(*std::make_shared<HalftoneEffect>());
    EXPECT_GT(red.channelMean(0), 0.95);
    EXPECT_LT(red.channelMean(1), 0.2);
    EXPECT_LT(red.channelMean(2), 0.2);
    usePicture(Picture::flat(200, 150, white));
    const Shown paper = draw(*std::make_shared<HalftoneEffect>());
    for (int channel = 0; channel < 3; ++channel) EXPECT_GT(paper.channelMean(channel), 0.95);
    // The paper stepper's colour shows between the dots.
    auto yellow = std::make_shared<HalftoneEffect>();
    yellow->setBackground(1);
    const Shown onYellow = draw(*yellow);
    EXPECT_GT(onYellow.channelMean(0), 0.95);
    EXPECT_LT(onYellow.channelMean(2), 0.1);
}

} // namespace
