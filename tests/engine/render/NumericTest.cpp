/*
 * Checks the color conversion, modulo, interpolation and random number helpers, mainly at the
 * edges of their ranges.
 */
#include <gtest/gtest.h>

#include "engine/render/Numeric.h"

namespace {

// Hue is in degrees, 60 to a sector. Hue 30 is halfway through the first sector, so green is 0.5.
// Hue -30 rounds down to sector -1 with f = 0.5 and, like 390, takes the last sector's formula.
TEST(Numeric, HsvToRgbSectors)
{
    struct Case {
        float h, s, v;
        float r, g, b;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0},
        {120, 1, 1, 0, 1, 0},
        {300, 1, 1, 1, 0, 1},
        {30, 1, 1, 1, 0.5f, 0},
        {77, 0, 0.4f, 0.4f, 0.4f, 0.4f},
        // Not wrapped: 360 is sector 6 with f = 0, which takes the last sector's (v, p, q).
        {360, 1, 1, 1, 0, 1},
        {390, 1, 1, 1, 0, 0.5f},
        {-30, 1, 1, 1, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hue " << c.h << " saturation " << c.s);
        // No expected channel is -1, so one that is left unwritten fails the check.
        float r = -1, g = -1, b = -1;
        hsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-5f);
        EXPECT_NEAR(g, c.g, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
    }
}

TEST(Numeric, PositiveModuloWrapsNegativeValuesIntoRange)
{
    struct Case {
        int value, modulus, expected;
    };
    // The plain % operator keeps the sign of the value: -1 % 3 is -1, where 2 is wanted. -15 is
    // more than one modulus below zero and still has to land on 1.
    for (const Case& c : {Case{7, 3, 1}, Case{0, 3, 0}, Case{-1, 3, 2}, Case{-3, 3, 0}, Case{-7, 8, 1},
                          Case{-15, 8, 1}, Case{5, 1, 0}}) {
        EXPECT_EQ(positiveModulo(c.value, c.modulus), c.expected) << c.value << " mod " << c.modulus;
    }
}

TEST(Numeric, Interpolation)
{
    EXPECT_FLOAT_EQ(lerpFloat(2, 6, 0.25f), 3);
    EXPECT_EQ(lerpPoint({0, 10}, {10, 20}, 0.5f), (platform::Point{5, 15}));
    EXPECT_EQ(midPoint({1, 2}, {3, 8}), (platform::Point{2, 5}));
    EXPECT_EQ(lerpRect(platform::Rect::make(0, 0, 10, 10), platform::Rect::make(10, 10, 20, 30), 0.5f),
              platform::Rect::make(5, 5, 15, 20));
}

TEST(Numeric, RandomFloatStaysBelowOne)
{
    for (int i = 0; i < 10000; ++i) {
        const float value = randomFloat();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(Numeric, ReseedingRepeatsTheSequence)
{
    // Keeps other users of the lock from drawing numbers in the middle of either sequence.
    RandomGeneratorLock lock;
    randomSeed(200);
    // Declarators are initialized from left to right, so first really is drawn before second.
    const std::int32_t first = randomNext(), second = randomNext();
    randomSeed(200);
    EXPECT_EQ(randomNext(), first);
    EXPECT_EQ(randomNext(), second);
    EXPECT_GE(first, 0);
}

} // namespace
