#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "effects/shape/tiles/DisplacementEncoding.h"
#include "effects/shape/tiles/TiledDisplacementSquaresEffect.h"
#include "effects/shape/tiles/TiledDotsEffect.h"
#include "effects/shape/tiles/TiledNoiseEffect.h"
#include "effects/shape/tiles/TiledRotateEffect.h"
#include "effects/shape/tiles/TiledSpiralEffect.h"
#include "effects/shape/tiles/TiledStrokesEffect.h"
#include "effects/shape/tiles/TiledSwirlEffect.h"

// The two map encodings and the CPU map builders, without GL: what each texel makes the picture
// show, read back through the tile encoding.

namespace {

using displacement::Texel;

// A fixed sequence of raw random values that cycles; the largest ones overflow a column index
// that is not reduced before an offset is added.
RandomSource sequence(std::vector<std::int32_t> values) {
    auto index = std::make_shared<std::size_t>(0);
    return [values = std::move(values), index] { return values[(*index)++ % values.size()]; };
}

const RandomSource extremes = sequence({2147483647, 2147483646, 2147483640, 0, 31, 5, 2147483600, 17});

TEST(DisplacementEncoding, TenBitCoordinatesSurviveTheRoundTrip) {
    for (int x = 0; x < 1024; x += 7)
        for (int y : {0, 255, 256, 511, 767, 1023}) {
            const platform::Point p{static_cast<float>(x) / 1023, static_cast<float>(y) / 1023};
            const platform::Point back = displacement::decodeCoordinate(displacement::encodeCoordinate(p));
            EXPECT_FLOAT_EQ(back.x, p.x);
            EXPECT_FLOAT_EQ(back.y, p.y);
        }
    EXPECT_EQ(displacement::encodeCoordinate({1, 1}), (Texel{255, 255, 15, 255}));
}

TEST(DisplacementEncoding, TileBytesAreNotCentred) {
    EXPECT_FLOAT_EQ(displacement::tileOffsetOf(128), 1.0f / 255);
    EXPECT_FLOAT_EQ(displacement::tileOffsetOf(255), 1);
    EXPECT_FLOAT_EQ(displacement::tileOffsetOf(0), -1);
    EXPECT_FALSE(displacement::tileTexelShows({128, 128, 0, 127}));
    EXPECT_TRUE(displacement::tileTexelShows({128, 128, 0, 128}));
}

// The texel's offset in texels of its tile.
platform::Point offsetInTexels(const TileMap& map, int column, int row) {
    const Texel t = map.at(column, row);
    const float side = static_cast<float>(map.side);
    return {displacement::tileOffsetOf(t[0]) * side, displacement::tileOffsetOf(t[1]) * side};
}

TEST(TiledSpiralEffect, EveryReadingOrderTexelLiesOnceAlongTheSpiral) {
    const std::vector<int> numbers = TiledSpiralEffect::spiralNumbers();
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 0);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 4095);
    // Along the first row, down the last column, back along the last row.
    EXPECT_EQ(numbers[63], 63);
    EXPECT_EQ(numbers[64 + 63], 64);
    EXPECT_EQ(numbers[63 * 64 + 63], 126);
    EXPECT_EQ(numbers[63 * 64], 189);
    EXPECT_EQ(numbers[1 * 64], 251);

    const TileMap map = TiledSpiralEffect::buildMap();
    for (int row = 0; row < 64; row += 9)
        for (int column = 0; column < 64; column += 5) {
            const int n = numbers[static_cast<std::size_t>(row * 64 + column)];
            const platform::Point offset = offsetInTexels(map, column, row);
            // Twice the texel distance in bytes: half a texel of the encoding's off-centre.
            EXPECT_NEAR(static_cast<float>(column) + offset.x, static_cast<float>(n % 64), 0.5f);
            EXPECT_NEAR(static_cast<float>(row) + offset.y, static_cast<float>(n / 64), 0.5f);
        }
}

TEST(TiledDotsEffect, EveryDotTexelPointsToItsCornerAndStaysInTheMap) {
    for (bool squares : {false, true}) {
        // The first dot's corner is (31, 30) after reduction: it wraps over both edges.
        const TileMap map = TiledDotsEffect::buildMap(squares, sequence({2147483647, 2147483646}));
        ASSERT_EQ(map.rgba.size(), std::size_t(32 * 32 * 4));
        int shown = 0;
        for (int i = 0; i <= 8; ++i)
            for (int k = 0; k <= 8; ++k) {
                const int column = (31 + i) % 32, row = (30 + k) % 32;
                const bool inDisc = std::sqrt(float((i - 4) * (i - 4) + (k - 4) * (k - 4))) <= 4;
                if (!squares && !inDisc) {
                    EXPECT_FALSE(displacement::tileTexelShows(map.at(column, row)));
                    continue;
                }
                ++shown;
                const platform::Point offset = offsetInTexels(map, column, row);
                EXPECT_NEAR(offset.x, -i, 0.5f) << squares << " " << i << " " << k;
                EXPECT_NEAR(offset.y, -k, 0.5f);
            }
        EXPECT_EQ(shown, squares ? 81 : 49);
    }
    // Raw values near 2^31 no longer write outside the map (the build would crash or corrupt).
    EXPECT_EQ(TiledDotsEffect::buildMap(true, extremes).side, 32);
}

TEST(TiledDisplacementSquaresEffect, SquaresAreOneShiftOverAnAllButUnshiftedBackground) {
    const TileMap map = TiledDisplacementSquaresEffect::buildMap(sequence({2147483647, 3, 29, 0}));
    // Every square at corner (31, 3) shifted by (29 − 15, 0 − 15) bytes.
    for (int i = 0; i < 32; ++i)
        for (int k = 0; k < 32; ++k) {
            const bool inSquare = ((i - 31 + 32) % 32) <= 8 && k >= 3 && k <= 11;
            EXPECT_EQ(map.at(i, k), inSquare ? tileTexel(142, 113) : tileTexel(128, 128)) << i << " " << k;
        }
    EXPECT_EQ(TiledDisplacementSquaresEffect::buildMap(extremes).side, 32);
}

TEST(TiledSwirlEffect, TurnsAtTheCentreAndNotBeyondTheRim) {
    const TileMap map = TiledSwirlEffect::buildMap();
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const float x = (i - 32) / 32.0f, y = (j - 32) / 32.0f;
            if (std::sqrt(x * x + y * y) > 0.99f) {
                EXPECT_NEAR(offsetInTexels(map, i, j).x, 0, 0.5f);
            }
        }
    // Near the centre the texel reads from about 0.96 radians further round.
    const platform::Point o = offsetInTexels(map, 40, 32);
    EXPECT_GT(o.y, 3);
}

TEST(TiledStrokesEffect, StrokesSmearTheirCentreAndTheSideFollowsTheWidth) {
    EXPECT_EQ(TiledStrokesEffect::sideForWidth(96), 64);
    EXPECT_EQ(TiledStrokesEffect::sideForWidth(1280), 256);
    EXPECT_EQ(TiledStrokesEffect::sideForWidth(1285), 512);
    const TileMap map = TiledStrokesEffect::buildMap(64, sequence({10, 20, 1073741824}));
    // Angle π/4 exactly: the stroke runs along the diagonal through (10, 20) and every texel of it
    // points back to the centre.
    for (int m = -15; m <= 15; ++m) {
        const int o = static_cast<int>(std::cos(3.14159265f / 4) * static_cast<float>(m));
        const platform::Point offset = offsetInTexels(map, (10 + o + 64) % 64, (20 + o + 64) % 64);
        EXPECT_NEAR(offset.x, -o, 1.0f) << m;
    }
    EXPECT_FALSE(displacement::tileTexelShows(map.at(40, 20)));
}

TEST(TiledNoiseEffect, StrengthSwingsThroughZeroOnEachAxis) {
    const TileMap map = TiledNoiseEffect::buildMap(sequence({0x1234}));
    EXPECT_EQ(map.at(5, 7), tileTexel(0x34, 0x12));
    for (float t : {0.0f, 1.0f, 2.5f}) {
        const Mat3 m = TiledNoiseEffect::displacementMatrixAt(t, 24);
        // A map value v moves by (2v − 1) × strength / tiles.
        EXPECT_FLOAT_EQ(m[0], 2 * std::cos(t) / 24);
        EXPECT_FLOAT_EQ(m[4], 2 * std::sin(1.5f * t) / 24);
        EXPECT_FLOAT_EQ(m[6], -std::cos(t) / 24);
    }
}

TEST(TiledRotateEffect, NoTurnLeavesEveryTexelInPlace) {
    const TileMap still = TiledRotateEffect::buildMap(0);
    for (int i = 0; i < 32; i += 3) EXPECT_EQ(still.at(i, 9), tileTexel(128, 128));
    EXPECT_NE(TiledRotateEffect::buildMap(1).at(0, 9), tileTexel(128, 128));
}

} // namespace
