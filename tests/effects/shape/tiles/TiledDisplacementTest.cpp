/*
 * Draws tile displacement effects over the coordinate picture and works out which picture point
 * each pixel should show. A small subclass lets a test supply the map itself, so the expected
 * shift follows from known texels; the same subclass without a map covers the plain picture. The
 * remaining tests run the dots, strokes and spiral effects and check rebuilt maps, tile counts and
 * the reaction to touches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TiledDotsEffect.h"
#include "effects/shape/tiles/TiledSpiralEffect.h"
#include "effects/shape/tiles/TiledStrokesEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/Texture.h"
#include "tests/support/WarpFixture.h"

// The tile displacement base drawn over the coordinate picture: a hand-made map's offsets, its
// transparent texels, the tile count in menu cells, the plain picture before any map, and the
// rebuilds and touches of the map effects on top of it.

namespace {

using platform::Point;

// Rounds down and does not cut towards zero, so the result is never negative: -0.25 gives 0.75.
float fractOf(float v) { return v - std::floor(v); }

// A still, nearest-filtered base over a map the test gives.
class HandMadeMapEffect : public TiledDisplacementEffect {
public:
    std::optional<TileMap> map;
    // Counts uploads, so a test can tell a kept map from one that was built again.
    int builds = 0;

    // The settings come before the early return, so they hold even when there is no map. The
    // mapMissing() check keeps later calls from uploading again.
    void loadDisplacementTexture() override {
        setMoving(false);
        setLinear(false);
        setDivisions(4);
        if (!map || !mapMissing()) return;
        ++builds;
        uploadMap(*map);
    }
};

// Four texels: half a tile right; half a tile left and up; transparent; all but unshifted.
TileMap fourTexelMap() {
    TileMap map(2, tileTexel(128, 128));
    // 128 stands for the middle: 191 lies 63 above it and 64 lies 64 below, each about half of the
    // 127 steps that make a whole tile.
    map.set(0, 0, tileTexel(191, 128));
    map.set(1, 0, tileTexel(64, 191));
    map.set(0, 1, {128, 128, 0, 0});
    return map;
}

class TiledDisplacementTest : public WarpTest {};

TEST_F(TiledDisplacementTest, AHandMadeMapShiftsThePictureByItsOffsets) {
    auto effect = make<HandMadeMapEffect>(landscape);
    effect->map = fourTexelMap();
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*effect, condition);
        // A menu cell shows half as many tiles across and up.
        const float tiles = 4 * (condition.fullScreen ? 1.0f : 0.5f);
        // Tiles across the whole picture: with maxX 1.5 at full screen this is 6, in a menu cell
        // 3.
        const float sx = frame.maxX * tiles, sy = frame.maxY * tiles;
        auto texelOf = [&](Point p, int& column, int& row) {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            // The map has two texels per tile side, hence the factor 2: 2.8 tiles leave 0.8, which
            // becomes 1.6 and so column 1.
            const float u = fractOf(q.x * sx) * 2, v = fractOf(q.y * sy) * 2;
            // Points within a tenth of a texel of a border are skipped, since rounding could put
            // them in either neighbour.
            if (fractOf(u) < 0.1f || fractOf(u) > 0.9f || fractOf(v) < 0.1f || fractOf(v) > 0.9f) return false;
            column = static_cast<int>(u);
            row = static_cast<int>(v);
            return true;
        };
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            int column = 0, row = 0;
            if (!texelOf(p, column, row) || (column == 0 && row == 1)) return std::nullopt;
            const displacement::Texel t = effect->map->at(column, row);
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            // Map offsets are in tiles, and dividing by sx turns them into picture widths: half a
            // tile at sx 6 moves the picture by about 0.083.
            return Point{q.x + displacement::tileOffsetOf(t[0]) / sx, q.y + displacement::tileOffsetOf(t[1]) / sy};
        }));
        EXPECT_TRUE(frame.clearWhere([&](Point p) {
            int column = 0, row = 0;
            return texelOf(p, column, row) && column == 0 && row == 1;
        }));
    }
    // One upload served every condition, so changes of size did not rebuild the map.
    EXPECT_EQ(effect->builds, 1);
}

TEST_F(TiledDisplacementTest, ThePlainPictureShowsUntilAMapIsUploaded) {
    auto effect = make<HandMadeMapEffect>(landscape);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*effect, condition);
        EXPECT_FALSE(effect->textureLoaded());
        EXPECT_TRUE(frame.showsEverywhere(
            [&](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, frame.maxX, frame.maxY); }));
    }
}

TEST_F(TiledDisplacementTest, AFlushBuildsAFreshRandomMapAtTheNextFrame) {
    auto dots = make<TiledDotsEffect>(landscape, false);
    const DrawnFrame before = draw(*dots);
    EXPECT_TRUE(dots->textureLoaded());
    dots->flushCache();
    const DrawnFrame after = draw(*dots);
    EXPECT_TRUE(dots->textureLoaded());
    // Only the pixels can show that the map is new; textureLoaded() would also be true for a map
    // that was kept.
    EXPECT_NE(before.rgba, after.rgba);
}

TEST_F(TiledDisplacementTest, StrokesBuildANewMapForANewStableWidth) {
    auto strokes = make<TiledStrokesEffect>(landscape);
    draw(*strokes);
    EXPECT_EQ(strokes->displacementTexture()->width(), 64);
    resize(*strokes, {700, 400}, true);
    draw(*strokes);
    EXPECT_EQ(strokes->displacementTexture()->width(), 256);
    EXPECT_FLOAT_EQ(strokes->sizeForTexture(), 700);
}

TEST_F(TiledDisplacementTest, ThePinchSetsTheSpiralsTileCountWithinItsBounds) {
    auto spiral = make<TiledSpiralEffect>(landscape);
    draw(*spiral);
    EXPECT_FLOAT_EQ(spiral->divisions(), 16 * 1.8f);
    spiral->rotateBy(0.3f, std::log(2.0f));
    // The pinch works as an exponent: log 2 halves the count from 28.8 to 14.4, and the turn of
    // 0.3 has no part in it.
    EXPECT_FLOAT_EQ(spiral->divisions(), 16 * 0.9f);
    // Twenty steps of a factor e each go far past the bound, so the value left is the limit
    // itself.
    for (int i = 0; i < 20; ++i) spiral->rotateBy(0, 1);
    EXPECT_FLOAT_EQ(spiral->zoom(), TiledSpiralEffect::minZoom);
    for (int i = 0; i < 20; ++i) spiral->rotateBy(0, -1);
    EXPECT_FLOAT_EQ(spiral->zoom(), TiledSpiralEffect::maxZoom);
    EXPECT_FLOAT_EQ(spiral->divisions(), 160);
}

TEST_F(TiledDisplacementTest, ATapHaltsTheDotsAndADragDoesNothing) {
    auto dots = make<TiledDotsEffect>(landscape, true);
    EXPECT_TRUE(dots->moving());
    // Each tap switches the motion over: the drag's first touch turns it off, the next tap on and
    // the last one off again.
    drag(*dots, {{0, 0}, {0.2f, 0.1f}, {0.4f, 0.2f}});
    EXPECT_FALSE(dots->moving());  // the drag's first touch is a tap
    dots->dragToPoint({0.5f, 0.5f});
    EXPECT_FALSE(dots->moving());
    tap(*dots, {0, 0});
    EXPECT_TRUE(dots->moving());
    // Halted, the grid no longer slides with time.
    tap(*dots, {0, 0});
    const DrawnFrame a = draw(*dots, 0.3f);
    const DrawnFrame b = draw(*dots, 0.3f);
    EXPECT_EQ(a.rgba, b.rgba);
}

} // namespace
