/*
 * Checks the colour maps behind the thermal and rainbow looks, mostly without a GPU. The map tests
 * bake 32-texel RGBA rows straight from colour stops and read the bytes back, so position,
 * blending and wrap-round can be compared as plain numbers. The phase tests drive a rainbow effect
 * through time steps, taps and drags in a fixed order, because a tap changes what later time steps
 * do. One test needs a GL context, since a tap sets the phase from its position only after the
 * effect has been drawn.
 */
#include <gtest/gtest.h>

#include "effects/color/HalvricRainbowEffect.h"
#include "effects/color/HalvricSweepEffect.h"
#include "effects/color/ThermalEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

namespace {

using Color = ThermalEffect::Color;

TEST(ThermalMap, RunsFromTheFirstStopToTheLast) {
    const std::vector<Color> stops = {{0, 0, 0}, {0.2f, 0, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}, {0.8f, 0, 0}, {1, 0, 0}};
    const auto map = ThermalEffect::bakeMap(stops, 5, 1, false);
    // One row of 32 RGBA texels, so texel i starts at byte 4 * i. The size is asserted first
    // because the lines below index up to byte 127.
    ASSERT_EQ(map.size(), 32u * 4);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[31 * 4], 255);
    EXPECT_EQ(map[31 * 4 + 3], 255);
    for (int i = 1; i < 32; ++i) EXPECT_GE(map[4 * i], map[4 * (i - 1)]) << i;
    // Cyclic: the last texel lies between the last stop and the first.
    const std::vector<Color> cycle = {{0, 0, 0}, {1, 0, 0}};
    // Two segments share the 32 texels when the map is cyclic, so the second stop falls at texel
    // 16. Texel 31 is then 15/16 of the way back to the first stop and must be dark but not yet
    // black.
    const auto cyclic = ThermalEffect::bakeMap(cycle, 2, 1, true);
    EXPECT_EQ(cyclic[16 * 4], 255);
    EXPECT_GT(cyclic[31 * 4], 0);
    EXPECT_LT(cyclic[31 * 4], 255);
    // A power above one holds each segment near its first stop.
    const auto stepped = ThermalEffect::bakeMap(cycle, 1, 100, false);
    // With one open segment, texel i lies at i / 31. Raised to the power 100, 20/31 is practically
    // 0 and 30/31 is about 0.038, or 10 of 255, which is why the limit is 16; texel 31 is exactly
    // 1 and stays at 255.
    EXPECT_EQ(stepped[20 * 4], 0);
    EXPECT_LT(stepped[30 * 4], 16);
    EXPECT_EQ(stepped[31 * 4], 255);
}

TEST(ThermalMap, SeededMapsDependOnlyOnTheirSeed) {
    auto a = ThermalEffect::withRandomColorsWithSeed(118);
    // Moves the shared generator on between the two calls, so equal maps can't come from both
    // having started at the same point in its sequence.
    randomFloat();
    auto b = ThermalEffect::withRandomColorsWithSeed(118);
    EXPECT_EQ(a->colors(), b->colors());
    EXPECT_EQ(a->power(), b->power());
    // The shared generator is neither reseeded nor replayed by the seeded maps.
    randomSeed(5);
    const float first = randomFloat();
    randomSeed(5);
    ThermalEffect::withRandomColorsWithSeed(524);
    EXPECT_EQ(randomFloat(), first);
    for (int seed : {3, 42, 118, 524, 554}) {
        auto effect = ThermalEffect::withRandomColorsWithSeed(seed);
        // The bounds are on the count plus one, so colorCount() itself must lie between 3 and 6.
        const int m = effect->colorCount() + 1;
        EXPECT_GE(m, 4);
        EXPECT_LE(m, 7);
        // The power is either at most 4, a gradual blend, or exactly 100, which gives nearly hard
        // steps as in the stepped map above.
        EXPECT_TRUE(effect->power() <= 4 || effect->power() == 100) << seed;
        float brightest = 0;
        for (const Color& c : effect->colors()) brightest = std::max({brightest, c[0], c[1], c[2]});
        EXPECT_FLOAT_EQ(brightest, 1) << seed;
        // The list closes on its first colour, so the two ends of the map match.
        EXPECT_EQ(effect->colors().back(), effect->colors().front());
    }
}

TEST(ThermalGroups, ListTheirRows) {
    const EffectList thermal = ThermalEffect::multiEffectList("ThermalEffect");
    // Asserted rather than expected, because the fixed indices below, up to 18, need a list of
    // this length.
    ASSERT_EQ(thermal.size(), 19u);
    EXPECT_EQ(thermal[0]->className(), "MultiChooserEffect");
    EXPECT_EQ(thermal[1]->className(), "ThermalEffect");
    EXPECT_EQ(thermal[18]->className(), "ColorMapEffect");
    const EffectList rainbow = ThermalEffect::multiEffectList("HalvricRainbowEffect");
    ASSERT_EQ(rainbow.size(), 20u);
    EXPECT_EQ(rainbow[1]->className(), "HalvricRainbowEffect");
    EXPECT_EQ(std::static_pointer_cast<ThermalEffect>(rainbow[1])->colorCount(), 6);
    EXPECT_EQ(rainbow[18]->className(), "HalvricSweepEffect");
    EXPECT_EQ(rainbow[19]->className(), "HalvricRandomEffect");
    EXPECT_EQ(ThermalEffect::redThermalEffect()->colorCount(), 2);
}

TEST(HalvricRainbow, CyclingStopsAtATapUntilADragEnds) {
    HalvricRainbowEffect rainbow;
    rainbow.advanceTime(0.25f, 1);
    EXPECT_FLOAT_EQ(rainbow.phase(), 0.25f);
    // Before its first draw the effect has no extents: the phase stays where it is.
    rainbow.tapAtPoint({0, 0});
    EXPECT_FLOAT_EQ(rainbow.phase(), 0.25f);
    rainbow.advanceTime(0.25f, 2);
    EXPECT_FLOAT_EQ(rainbow.phase(), 0.25f);
    rainbow.dragDoneWithDx(0, 0);
    rainbow.advanceTime(0.25f, 3);
    // The two calls share the second argument 3 and together move the phase by one step, not two:
    // 0.25 + 0.25 = 0.5.
    rainbow.advanceTime(0.25f, 3);
    EXPECT_FLOAT_EQ(rainbow.phase(), 0.5f);
}

class HalvricRainbowGLTest : public HeadlessGLTest {};

TEST_F(HalvricRainbowGLTest, ATapInTheMiddleSetsPhaseOneHalf) {
    Shader::loadSharedShaders();
    TestEnvironmentScope environment;
    RenderTarget target(8, 8);
    HalvricRainbowEffect rainbow;
    rainbow.createShader();
    rainbow.setup();
    rainbow.setSize({8, 8});
    // Leaves the phase away from one half, so the value checked after the tap has to come from the
    // tap.
    rainbow.advanceTime(0.3f, 1);
    rainbow.draw();
    rainbow.tapAtPoint({0, 0});
    EXPECT_FLOAT_EQ(rainbow.phase(), 0.5f);
    EXPECT_FLOAT_EQ(rainbow.phaseVel(), 0);
    rainbow.tapAtPoint({0, 1});
    // The phase follows the tap's height: y = 0 gave 0.5 and y = 1 gives 1.0.
    EXPECT_FLOAT_EQ(rainbow.phase(), 1.0f);
    disableAllVertexAttribArrays();
}

TEST(HalvricSweep, ThreeTwoTexelBandsOverBlack) {
    const std::array<HalvricSweepEffect::Color, 3> colours = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const auto map = HalvricSweepEffect::sweepTexels(2.95f, colours);  // e = 30: bands wrap round
    auto texel = [&](int i) { return std::array<int, 3>{map[4 * i], map[4 * i + 1], map[4 * i + 2]}; };
    EXPECT_EQ(texel(30), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(texel(31), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(texel(0), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(texel(3), (std::array<int, 3>{0, 0, 255}));
    int black = 0;
    for (int i = 0; i < 32; ++i) black += texel(i) == std::array<int, 3>{0, 0, 0};
    // Three bands of two texels cover 30 and 31, 0 and 1, 2 and 3, which leaves 32 - 6 = 26 black.
    EXPECT_EQ(black, 26);
}

} // namespace
