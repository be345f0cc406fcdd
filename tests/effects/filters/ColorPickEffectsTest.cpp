/*
 * Checks two effects that take a colour from the picture under a tap: one turns the hues near it
 * through a 64-entry hue map, the other makes colours near a shared key see-through. A tap is
 * merely noted when it arrives; the colour is read during a later frame, so the tests tap, draw
 * and then look at pixels or at the effect's state. Small pictures with one colour per column make
 * the tapped colour and the untouched ones easy to tell apart. The timed tests run an effect to
 * just before and just after the moment when a menu cell picks a colour by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "effects/filters/ChromaKeyEffect.h"
#include "effects/filters/TapColorEffect.h"
#include "engine/render/Numeric.h"
#include "tests/effects/filters/FilterTestSupport.h"

// The effects that take the colour under a tap from the source's CPU copy (here a fake of it).

namespace {

using HueMap = TapColorEffect::HueMap;

// The entries that differ from the identity map.
std::set<int> movedEntries(const HueMap& map) {
    // The comparison is exact, so an entry counts as moved on the slightest difference. Returning
    // indices as a set lets a test check which entries moved regardless of order.
    const HueMap identity = TapColorEffect::identityHueMap();
    std::set<int> moved;
    for (int i = 0; i < TapColorEffect::hueMapSize; ++i)
        if (map[static_cast<std::size_t>(i)] != identity[static_cast<std::size_t>(i)]) moved.insert(i);
    return moved;
}

TEST(TapColorHueMap, ATapMovesTheThirteenEntriesAroundItsHue) {
    struct Case {
        const char* name;
        float hue;  // sextants
        int entry;  // the tapped hue's entry
    };
    // The entry is the hue's share of a turn times 64, rounded down: 0.5 / 6 * 64 = 5.33 gives 5.
    // For -0.5 it is -5.33, which rounds down to -6 and wraps to 58; cutting off the fraction
    // would give 59.
    const Case cases[] = {
        {"orange", 0.5f, 5},
        {"red: the entries wrap past the end", 0, 0},
        {"red leaning to magenta (a negative hue)", -0.5f, 58},
        {"blue", 4, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HueMap map = TapColorEffect::identityHueMap();
        const float turn = 0.3f;
        TapColorEffect::moveHues(map, c.hue, turn);
        std::set<int> expected;
        // In C++ the remainder of a negative number is negative, so 64 is added before the second
        // remainder. For entry 0 and offset -6 this gives 58.
        for (int o = -6; o <= 6; ++o) expected.insert(((c.entry + o) % 64 + 64) % 64);
        EXPECT_EQ(movedEntries(map), expected);
        // They keep their spread, a turn further on.
        for (int o = -6; o <= 6; ++o) {
            // The spread is centred on the tapped hue itself, not on the rounded entry. Blue at
            // offset 6 gives 0.667 + 0.3 + 0.094 = 1.06, which taking off the floor brings back to
            // 0.06.
            const float wanted = c.hue / 6 + turn + static_cast<float>(o) / 64;
            EXPECT_NEAR(map[static_cast<std::size_t>(((c.entry + o) % 64 + 64) % 64)], wanted - std::floor(wanted), 1e-5f)
                << o;
        }
    }
}

class TapColorTest : public FilterTest {
protected:
    // Orange, blue and green patches, a grey one.
    void SetUp() override {
        FilterTest::SetUp();
        if (HasFatalFailure()) return;
        setColumns(patches, 2);
    }
    // The effect x of a patch's centre in a target as wide as the picture.
    static float patchX(int column) { return ((column + 0.5f) / 4 * 2 - 1) * 2; }
    std::vector<Rgba> row() {
        std::vector<Rgba> pixels;
        for (int x = 0; x < 4; ++x) pixels.push_back(pixelAt(x, 0));
        return pixels;
    }
    // The largest difference in a single colour channel; alpha is left out.
    static int largestChange(const Rgba& a, const Rgba& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }

    // The hues are far enough apart for one tap to leave the others alone. Orange is 0.45
    // sextants, entry 4, so its thirteen entries run from 62 round to 10, while green sits at
    // entry 21 and blue at 40.
    const std::vector<Rgba> patches = {{220, 110, 20, 255}, {30, 60, 220, 255}, {40, 200, 40, 255}, {128, 128, 128, 255}};
};

TEST_F(TapColorTest, ATapRecoloursJustThatHueAndADoubleTapRestoresIt) {
    RenderTarget target(4, 2);
    TapColorEffect effect;
    prepare(effect, target);
    drawFrame(effect, target);
    const std::vector<Rgba> untouched = row();

    // Fixes the shared random sequence before the taps, so that the size of the colour changes
    // checked below doesn't vary between runs.
    randomSeed(21);
    // The tap count has to be set before the tap it describes; it is what tells a single tap from
    // a double one.
    effect.setTapCount(1);
    effect.tapAtPoint({patchX(0), 0});
    drawFrame(effect, target);
    const std::vector<Rgba> recoloured = row();
    EXPECT_GT(largestChange(recoloured[0], untouched[0]), 40);
    for (int x = 1; x < 4; ++x) EXPECT_LE(largestChange(recoloured[x], untouched[x]), 1) << x;

    // Tapped again, the same object moves on to another hue.
    effect.tapAtPoint({patchX(0), 0});
    drawFrame(effect, target);
    EXPECT_GT(largestChange(row()[0], recoloured[0]), 10);

    effect.setTapCount(2);
    // Lands on the green patch, not the orange one that was recoloured: a double tap restores the
    // whole map wherever it falls.
    effect.tapAtPoint({patchX(2), 0});
    drawFrame(effect, target);
    EXPECT_EQ(effect.hueMap(), TapColorEffect::identityHueMap());
    const std::vector<Rgba> restored = row();
    for (int x = 0; x < 4; ++x) EXPECT_LE(largestChange(restored[x], untouched[x]), 1) << x;

    // A double tap quicker than a frame: its first tap has not been drawn when the second comes.
    effect.setTapCount(1);
    effect.tapAtPoint({patchX(0), 0});
    effect.setTapCount(2);
    effect.tapAtPoint({patchX(0), 0});
    drawFrame(effect, target);
    EXPECT_EQ(effect.hueMap(), TapColorEffect::identityHueMap());
}

TEST_F(TapColorTest, ATapWaitsForAFrameWithTheCpuCopy) {
    RenderTarget target(4, 2);
    TapColorEffect effect;
    prepare(effect, target);
    dropCpuCopy();
    effect.setTapCount(1);
    effect.tapAtPoint({patchX(1), 0});
    run(effect, target, 0.5f);
    // Without the CPU copy there is no colour to read, so the tap must stay pending and the map
    // unchanged, however many frames pass in this half second.
    EXPECT_TRUE(effect.tapped());
    EXPECT_TRUE(movedEntries(effect.hueMap()).empty());

    setColumns(patches, 2);
    drawFrame(effect, target);
    EXPECT_FALSE(effect.tapped());
    // The blue patch's hue (3.84 sextants) is entry 40.
    EXPECT_EQ(movedEntries(effect.hueMap()).count(40), 1u);
}

TEST_F(TapColorTest, AMenuCellPicksAColourfulPointOnItsOwn) {
    struct Case {
        const char* name;
        std::vector<Rgba> columns;
        bool fullScreen;
        bool changes;
    };
    // Not all of these are pure greys: two have a channel 5 levels above the others, which must
    // still be too little colour for a cell to pick.
    const std::vector<Rgba> greys = {{20, 20, 20, 255}, {90, 95, 90, 255}, {200, 200, 205, 255}, {128, 128, 128, 255}};
    const Case cases[] = {
        {"a cell over colours", patches, false, true},
        {"a cell over greys", greys, false, false},
        {"full screen waits for the user", patches, true, false},
    };
    RenderTarget target(4, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumns(c.columns, 2);
        TapColorEffect effect;
        prepare(effect, target, c.fullScreen);
        // Brackets the moment of the automatic pick: nothing may have moved after 1.2 seconds, and
        // a cell over colours must have changed by 1.4.
        run(effect, target, 1.2f);
        EXPECT_TRUE(movedEntries(effect.hueMap()).empty());
        run(effect, target, 0.2f);
        EXPECT_EQ(!movedEntries(effect.hueMap()).empty(), c.changes);
    }
}

class ChromaKeyTest : public FilterTest {
protected:
    void TearDown() override {
        // The key belongs to the class, not to an instance, so a key set by one test would
        // otherwise still be in force in the next.
        ChromaKeyEffect::setKeyColor(ChromaKeyEffect::defaultKey);
        FilterTest::TearDown();
    }
};

TEST_F(ChromaKeyTest, ColoursNearTheKeyFadeIntoTheBackground) {
    // Greens 0.05, 0.15 and 0.25 away from the key colour (pure green), drawn over blue.
    setColumns({{0, 242, 0, 255}, {0, 217, 0, 255}, {0, 191, 0, 255}, {255, 0, 0, 255}});
    RenderTarget target(4, 1);
    ChromaKeyEffect effect;
    prepare(effect, target);
    // The second green is 0.149 from the key, so its opacity is (0.149 - 0.1) / 0.1 = 0.49. Over
    // blue that gives about 217 * 0.49 = 106 green and 255 * 0.51 = 130 blue, within the tolerance
    // of 4.
    drawFrame(effect, target, 1.0f / 30, {0, 0, 255, 255});
    expectRgbNear(0, 0, {0, 0, 255, 255}, 2);
    // Halfway between 0.1 and 0.2 away, half see-through.
    expectRgbNear(1, 0, {0, 105, 131, 255}, 4);
    expectRgbNear(2, 0, {0, 191, 0, 255}, 2);
    expectRgbNear(3, 0, {255, 0, 0, 255}, 2);
}

TEST_F(ChromaKeyTest, ATappedColourIsKeyedFromTheNextFrame) {
    setColumns({{200, 30, 30, 255}, {0, 255, 0, 255}});
    RenderTarget target(2, 1);
    ChromaKeyEffect effect;
    prepare(effect, target);
    effect.tapAtPoint({-1, 0});
    const Rgba black{0, 0, 0, 255};
    // This frame still keys on the default green, so the second column vanishes while the tapped
    // red one stays. The frame after it shows the reverse.
    drawFrame(effect, target, 1.0f / 30, black);
    expectRgbNear(0, 0, {200, 30, 30, 255}, 2);
    expectRgbNear(1, 0, black, 2);
    drawFrame(effect, target, 1.0f / 30, black);
    expectRgbNear(0, 0, black, 2);
    expectRgbNear(1, 0, {0, 255, 0, 255}, 2);
    // One key for every instance.
    ChromaKeyEffect other;
    EXPECT_NEAR(other.keyColor().red, 200 / 255.0f, 1e-3f);
}

TEST_F(ChromaKeyTest, AMenuCellKeysOnThePicturesCornerEverySecond) {
    // Green with a red patch at the upper left corner, where a cell samples.
    std::vector<Rgba> pixels(16 * 16, Rgba{0, 255, 0, 255});
    // Rows run from the bottom up, so index 15 * 16 is the first pixel of the top row.
    pixels[15 * 16] = {200, 20, 20, 255};
    setPicture(16, 16, pixels);
    RenderTarget target(16, 16);
    struct Case {
        const char* name;
        bool fullScreen;
        PictureColor key;
    };
    const Case cases[] = {
        {"a cell", false, {200 / 255.0f, 20 / 255.0f, 20 / 255.0f}},
        {"full screen", true, ChromaKeyEffect::defaultKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChromaKeyEffect effect;
        prepare(effect, target, c.fullScreen);
        run(effect, target, 0.9f);
        // As the key is shared, in the second case this also shows that the red picked by the cell
        // in the first has not carried over.
        EXPECT_EQ(ChromaKeyEffect::keyColor(), ChromaKeyEffect::defaultKey);
        run(effect, target, 0.2f);
        const PictureColor key = ChromaKeyEffect::keyColor();
        EXPECT_NEAR(key.red, c.key.red, 1e-3f);
        EXPECT_NEAR(key.green, c.key.green, 1e-3f);
        EXPECT_NEAR(key.blue, c.key.blue, 1e-3f);
        // A cell's clock starts again at each sample.
        EXPECT_EQ(effect.t() < 0.5f, !c.fullScreen);
    }
}

} // namespace
