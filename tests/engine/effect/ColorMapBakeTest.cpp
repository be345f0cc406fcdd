#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/effect/ColorMapBake.h"
#include "engine/effect/ColorMapEffect.h"
#include "engine/effect/ColorMapGenerator.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/Numeric.h"

namespace {

constexpr int entries = 4096;

int entryIndex(int r, int g, int b) { return r * 256 + g * 16 + b; }

std::vector<std::uint8_t> baked(const std::vector<std::uint8_t>& source, const EffectMods& mods) {
    const ColorMapAdjustments adjustments = ColorMapAdjustments::fromMods(mods);
    std::vector<std::uint8_t> out(source.size());
    bakeColorMap(source.data(), out.data(), entries, &adjustments);
    return out;
}

void expectTablesNear(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                      int tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    int worst = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, std::abs(actual[i] - expected[i]));
    EXPECT_LE(worst, tolerance);
}

TEST(ColorMapBake, IdentityTableHoldsSeventeenTimesTheLevel) {
    const auto identity = identityColorMap();
    for (int r : {0, 7, 15})
        for (int g : {0, 3, 15})
            for (int b : {0, 9, 15}) {
                const std::uint8_t* e = &identity[entryIndex(r, g, b) * 4];
                EXPECT_EQ(e[0], 17 * r);
                EXPECT_EQ(e[1], 17 * g);
                EXPECT_EQ(e[2], 17 * b);
                EXPECT_EQ(e[3], 255);
            }
}

TEST(ColorMapBake, NeutralAdjustmentsKeepTheSourceTable) {
    EffectMods neutral;
    expectTablesNear(baked(identityColorMap(), neutral), identityColorMap(), 1);
    const auto look = seededColorMap(186);
    expectTablesNear(baked(look, neutral), look, 1);
}

TEST(ColorMapBake, FadeZeroTurnsALookIntoTheIdentity) {
    EffectMods mods;
    mods.setFade(0);
    expectTablesNear(baked(seededColorMap(45), mods), identityColorMap(), 1);
}

TEST(ColorMapBake, DerivedValuesAtTheEnds) {
    struct Case {
        const char* what;
        void (EffectMods::*setter)(float);
        float value;
        double ColorMapAdjustments::*field;
        double expected;
    };
    const Case cases[] = {
        {"hue neutral", &EffectMods::setHue, 0.5f, &ColorMapAdjustments::hueShift, 360},
        {"hue 0.75", &EffectMods::setHue, 0.75f, &ColorMapAdjustments::hueShift, 382.5},
        {"hue 0", &EffectMods::setHue, 0, &ColorMapAdjustments::hueShift, 180},
        {"hue 1", &EffectMods::setHue, 1, &ColorMapAdjustments::hueShift, 540},
        {"contrast neutral", &EffectMods::setContrast, 0.5f, &ColorMapAdjustments::contrastSlope, 1},
        {"contrast 0", &EffectMods::setContrast, 0, &ColorMapAdjustments::contrastSlope, 0.199},
        {"contrast 1", &EffectMods::setContrast, 1, &ColorMapAdjustments::contrastSlope, 5.027},
        {"temperature 0", &EffectMods::setTemperature, 0, &ColorMapAdjustments::temperature, -1},
        {"brightness 1", &EffectMods::setBrightness, 1, &ColorMapAdjustments::brightness, 0.75},
        {"saturation 0", &EffectMods::setSaturation, 0, &ColorMapAdjustments::saturation, 0},
    };
    for (const Case& c : cases) {
        EffectMods mods;
        (mods.*c.setter)(c.value);
        EXPECT_NEAR(ColorMapAdjustments::fromMods(mods).*c.field, c.expected, 1e-3) << c.what;
    }
}

TEST(ColorMapBake, FormulasAtKnownEntries) {
    struct Case {
        const char* what;
        void (EffectMods::*setter)(float);
        float value;
        int r, g, b;               // levels of the entry
        int red, green, blue;      // expected bytes
    };
    const Case cases[] = {
        // 0 + 0.75, truncated.
        {"brightness lifts black", &EffectMods::setBrightness, 1, 0, 0, 0, 191, 191, 191},
        // 2 x 0.4 - 2 x 0.4 x 0.93 = 0.056; blue 1 stays 1.
        {"cooler moves red away from its warm target", &EffectMods::setTemperature, 0, 6, 0, 15, 14, 0, 255},
        // Every blue level below 0.5 goes to 0 at full warmth.
        {"warmest zeroes low blues", &EffectMods::setTemperature, 1, 15, 15, 7, 255, 255, 0},
        // Black becomes 0.005 before the shadow factor 1 + 0.5 x 0.245 / 0.005 = 25.5.
        {"shadows lift black from 0.005", &EffectMods::setShadow, 1, 0, 0, 0, 32, 32, 32},
        // Half a turn of hue: pure red becomes cyan.
        {"hue 0 turns red to cyan", &EffectMods::setHue, 0, 15, 0, 0, 0, 255, 255},
    };
    for (const Case& c : cases) {
        EffectMods mods;
        (mods.*c.setter)(c.value);
        const auto table = baked(identityColorMap(), mods);
        const std::uint8_t* e = &table[entryIndex(c.r, c.g, c.b) * 4];
        EXPECT_NEAR(e[0], c.red, 1) << c.what;
        EXPECT_NEAR(e[1], c.green, 1) << c.what;
        EXPECT_NEAR(e[2], c.blue, 1) << c.what;
        EXPECT_EQ(e[3], 255) << c.what;
    }
}

TEST(ColorMapBake, SaturationZeroMakesEveryEntryGrey) {
    EffectMods mods;
    mods.setSaturation(0);
    const auto table = baked(seededColorMap(340), mods);
    for (int i = 0; i < entries; ++i) {
        EXPECT_EQ(table[i * 4], table[i * 4 + 1]) << i;
        EXPECT_EQ(table[i * 4], table[i * 4 + 2]) << i;
    }
}

TEST(ColorMapBake, WithoutAdjustmentsTheTableIsCopied) {
    const auto look = seededColorMap(222);
    std::vector<std::uint8_t> out(look.size());
    bakeColorMap(look.data(), out.data(), entries, nullptr);
    EXPECT_EQ(out, look);
}

TEST(ColorMapBake, GreyHasNoHue) {
    double h, s, v;
    rgbToHsv(0.4, 0.4, 0.4, h, s, v);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(v, 0.4, 1e-12);
    rgbToHsv(0, 0, 0, h, s, v);
    EXPECT_EQ(h, -1);
    rgbToHsv(0, 0, 1, h, s, v);
    EXPECT_NEAR(h, 240, 1e-9);
}

TEST(ColorMapGenerator, EqualSeedsGiveEqualLooksAndOthersDiffer) {
    EXPECT_EQ(seededColorMap(0), seededColorMap(0));
    EXPECT_NE(seededColorMap(0), seededColorMap(1));
    EXPECT_NE(seededColorMap(0), identityColorMap());
}

TEST(ColorMapGenerator, LeavesTheProcessWideGeneratorAlone) {
    std::int32_t expected, actual;
    {
        RandomGeneratorLock lock;
        randomSeed(77);
        randomNext();
        expected = randomNext();
        randomSeed(77);
        randomNext();
        (void)seededColorMap(5);
        actual = randomNext();
    }
    EXPECT_EQ(actual, expected);
}

TEST(ColorMapSeeds, KeysListTheirSeedsInOrder) {
    struct Case {
        int key;
        std::size_t count;
        std::int32_t first, last;
    };
    for (Case c : {Case{-1, 18, 284, 23}, Case{-2, 29, 107, 183}, Case{-3, 39, 414, 285}, Case{-4, 35, 186, 458},
                   Case{-5, 15, 273, 97}, Case{-6, 3, 109, 424}}) {
        const auto seeds = ColorMapEffect::seedsForKey(c.key);
        ASSERT_EQ(seeds.size(), c.count) << c.key;
        EXPECT_EQ(seeds.front(), c.first) << c.key;
        EXPECT_EQ(seeds.back(), c.last) << c.key;
    }
    EXPECT_TRUE(ColorMapEffect::seedsForKey(-7).empty());
    EXPECT_TRUE(ColorMapEffect::seedsForKey(5).empty());
}

TEST(ColorMapSeeds, AddSeedsAppendsOneSeededLookPerSeed) {
    std::vector<std::shared_ptr<Effect>> list;
    ColorMapEffect::addSeeds(-6, list);
    ASSERT_EQ(list.size(), 3u);
    auto* look = dynamic_cast<ColorMapEffect*>(list[1].get());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->seed(), 382);
    EXPECT_EQ(look->description(), "ColorMapEffect(?)");
    EXPECT_EQ(ColorMapEffect::withArg("map-sepia.png")->description(), "ColorMapEffect(map-sepia.png)");
}

TEST(ColorMapGlobalQuad, RotationScalesTheQuadToCoverTheView) {
    struct Case {
        float x, y, rotation, scale;
    };
    for (Case c : {Case{1, 1, 1, std::sqrt(2.0f)}, Case{1, 16.0f / 9, 1, 1.964f}, Case{1, 1, 0, std::sqrt(2.0f)}}) {
        float quad[8];
        ColorMapEffect::globalQuad(c.x, c.y, c.rotation, 1, quad);
        const float before = std::hypot(c.x, c.y), after = std::hypot(quad[0], quad[1]);
        EXPECT_NEAR(after / before, c.scale, 2e-3) << c.x << "x" << c.y << " rotation " << c.rotation;
    }
}

TEST(ColorMapGlobalQuad, NeutralRotationOnlyMirrors) {
    float quad[8];
    ColorMapEffect::globalQuad(1.5f, 1, 0.5f, -1, quad);
    const float expected[8] = {1.5f, -1, -1.5f, -1, 1.5f, 1, -1.5f, 1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(quad[i], expected[i]) << i;
}

} // namespace
