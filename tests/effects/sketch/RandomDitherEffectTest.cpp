/*
 * Compares whole drawings of a flat grey before and after time passes, to tell moving noise from
 * pinned noise. The steps build on one effect: it drifts, a tap pins it, and the end of a drag
 * gives it a speed again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/sketch/RandomDitherEffect.h"
#include "tests/effects/sketch/LookFixture.h"

// The drifting noise dither: the noise moves each frame until a tap pins it, a drag's end sets
// it moving again.

namespace {

bool samePixels(const Shown& a, const Shown& b) { return a.rgba == b.rgba; }

class RandomDitherEffectTest : public LookFixture {};

TEST_F(RandomDitherEffectTest, NoiseDriftsUntilATapPinsIt) {
    usePicture(Picture::flat(64, 32, {128, 128, 128, 255}));
    auto effect = std::make_shared<RandomDitherEffect>();
    const Shown first = draw(*effect);
    EXPECT_GT(first.darkCount(383), 64 * 32 / 4) << "noise, not a plain cut";
    // Between 512 and 1536 of the 2048 pixels may be dark; one threshold for the whole grey would
    // give 0 or 2048.
    EXPECT_LT(first.darkCount(383), 64 * 32 * 3 / 4);
    effect->advanceTime(0.5f, 1);
    draw(*effect, false);
    const Shown drifted = draw(*effect, false);
    EXPECT_FALSE(samePixels(first, drifted));

    effect->tapAtPoint({0.2f, -0.4f});
    // The tap's -1..1 becomes 0..1: (0.2 + 1) / 2 is 0.6 and (-0.4 + 1) / 2 is 0.3.
    EXPECT_FLOAT_EQ(effect->offsetX(), 0.6f);
    EXPECT_FLOAT_EQ(effect->offsetY(), 0.3f);
    const Shown pinned = draw(*effect, false);
    effect->advanceTime(0.5f, 2);
    EXPECT_TRUE(samePixels(pinned, draw(*effect, false)));

    effect->dragDoneWithDx(0.3f, 0.2f);
    EXPECT_FLOAT_EQ(effect->speedX(), 0.3f);
    EXPECT_FLOAT_EQ(effect->speedY(), 0.2f);
    effect->tapAtPoint({std::nanf(""), 0});
    effect->dragDoneWithDx(std::nanf(""), 0);
    EXPECT_FLOAT_EQ(effect->speedX(), 0.3f) << "touches that are not numbers change nothing";
}

} // namespace
