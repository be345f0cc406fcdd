/*
 * Checks a mosaic that refines a list of triangles by splitting those whose picture colours
 * differ. The tests set the picture function and the held flag of one shared environment object,
 * which the effect reads through the current environment. They then advance the mosaic with
 * updateMosaic, draw or a tap and look at the tile list it exposes. Tests that need a particular
 * arrangement cast away the list's const and replace the tiles before advancing, so later updates
 * work on that arrangement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>

#include "effects/shape/tiles/Tile.h"
#include "effects/shape/tiles/TileMosaicEffect.h"
#include "engine/render/Numeric.h"
#include "tests/support/WarpFixture.h"

// The triangle tile mosaic on a fake source whose CPU copy is a function of the picture point:
// splits, their order and areas, the limits, the coarse triangles, restarts, and the flat colour
// of every triangle on screen.

namespace {

using platform::Point;

struct PictureEnvironment : WarpEnvironment {
    std::function<SourcePixel(float x, float y)> picture;
    bool held = true;
    bool gotSourceData() const override { return held; }
    std::optional<SourcePixel> sourcePixelAt(float x, float y) const override {
        // With held set but no picture function, gotSourceData still says true while every pixel
        // is absent; testing the function first also avoids calling an empty std::function, which
        // would throw.
        if (!held || !picture) return std::nullopt;
        return picture(x, y);
    }
};

EffectEnvironment::SourcePixel grey(float, float) { return {128, 128, 128}; }
// Left half black, right half white: every split across the middle differs.
EffectEnvironment::SourcePixel halves(float x, float) {
    // The point x = 0.5 itself counts as white.
    const std::uint8_t v = x < 0.5f ? 0 : 255;
    return {v, v, v};
}

// Tile areas are twice the geometric ones: a right triangle with legs of 1 has area 1, so tiles
// filling the unit square exactly add up to 2.
float totalArea(const std::vector<Tile>& tiles) {
    return std::accumulate(tiles.begin(), tiles.end(), 0.0f, [](float sum, const Tile& t) { return sum + t.area; });
}

class TileMosaicTest : public WarpTest {
protected:
    void SetUp() override {
        WarpTest::SetUp();
        // The effect sees the same object as the tests, so changing source later takes effect
        // without installing it again.
        EffectEnvironment::setCurrent(source);
        randomSeed(7);
    }
    // Passing false for fullScreen gives the menu cell form, which has its own tile limit.
    std::shared_ptr<TileMosaicEffect> makeMosaic(bool fullScreen = true) {
        auto mosaic = make<TileMosaicEffect>(landscape);
        resize(*mosaic, landscape, fullScreen);
        // The colours go through the frame's texture base matrix.
        mosaic->loadAttribs();
        return mosaic;
    }
    // Built with the fixture, before SetUp runs, so each test starts with the copy held and no
    // picture.
    std::shared_ptr<PictureEnvironment> source = std::make_shared<PictureEnvironment>();
};

TEST(TileTest, PointsOnEdgesAndCornersBelongToOneOfTwoTrianglesSharingThem) {
    const Tile lower = Tile::make(0, 0, 1, 0, 0, 1), upper = Tile::make(1, 1, 1, 0, 0, 1);
    struct Case {
        Point p;
        bool inLower, inUpper;
    };
    // The hypotenuse from (1, 0) to (0, 1) is the shared edge, and its points (0.5, 0.5) and
    // (0.25, 0.75) go to the upper triangle. The lower one still holds its own edge point (0.5, 0)
    // and its corner (0, 0).
    for (const Case& c : {Case{{0.2f, 0.2f}, true, false}, Case{{0.8f, 0.8f}, false, true},
                          Case{{0.5f, 0.5f}, false, true}, Case{{0.5f, 0}, true, false},
                          Case{{0, 0}, true, false}, Case{{1.2f, 0.5f}, false, false},
                          Case{{0.25f, 0.75f}, false, true}}) {
        EXPECT_EQ(lower.contains(c.p.x, c.p.y), c.inLower) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(upper.contains(c.p.x, c.p.y), c.inUpper) << c.p.x << ", " << c.p.y;
        // On a shared edge at most one of the two holds it.
        EXPECT_FALSE(lower.contains(c.p.x, c.p.y) && upper.contains(c.p.x, c.p.y));
    }
    EXPECT_FLOAT_EQ(lower.area, 1);
    // The result is an edge index, not a length: edge 1 is the hypotenuse, about 1.41 long, and
    // edgeLength turns the index into that length.
    EXPECT_EQ(Tile::make(0, 0, 1, 0, 0, 1).longestEdge(), 1);
    EXPECT_TRUE(lower.boundsExclude(1.5f, 0.5f));
}

TEST_F(TileMosaicTest, AUniformPictureNeverSplits) {
    source->picture = grey;
    auto mosaic = makeMosaic();
    for (int frame = 0; frame < 20; ++frame) mosaic->updateMosaic();
    EXPECT_EQ(mosaic->tiles().size(), 2u);
}

TEST_F(TileMosaicTest, SplitsKeepTheAreaAndTheOrderAndStopAtTheEdgeLimit) {
    source->picture = halves;
    auto mosaic = makeMosaic();
    for (int frame = 0; frame < 200; ++frame) mosaic->updateMosaic();
    const auto& tiles = mosaic->tiles();
    EXPECT_GT(tiles.size(), 20u);
    EXPECT_NEAR(totalArea(tiles), 2, 1e-3);
    EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.area < b.area; }));
    // Every split tile had an edge of at least the limit; halves are at least a quarter of it.
    for (const Tile& tile : tiles) EXPECT_GE(tile.edgeLength(tile.longestEdge()), TileMosaicEffect::minEdge / 4);
}

TEST_F(TileMosaicTest, ATileUnderTheEdgeLimitIsNeverSplitAgain) {
    source->picture = halves;
    auto mosaic = makeMosaic();
    // Only a triangle across the black-white border, its longest edge just under the limit.
    auto tiles = const_cast<std::vector<Tile>*>(&mosaic->tiles());
    // The two starting triangles also cross the border and would split, which would hide whether
    // the small one did.
    tiles->clear();
    // The legs are 0.028 and the longest edge about 0.04. The triangle spans x from 0.49 to 0.518,
    // so its colours differ and only the edge limit can keep it whole.
    mosaic->addTile(Tile::make(0.49f, 0.5f, 0.518f, 0.5f, 0.49f, 0.528f));
    ASSERT_LT(tiles->front().edgeLength(tiles->front().longestEdge()), TileMosaicEffect::minEdge);
    for (int frame = 0; frame < 10; ++frame) mosaic->updateMosaic();
    EXPECT_EQ(mosaic->tiles().size(), 1u);
}

TEST_F(TileMosaicTest, InsertsKeepTheAreaOrder) {
    auto mosaic = makeMosaic();
    // With a height of 1 each area equals its size. The starting pair has area 1 each, so 1.4
    // belongs after it and the rest before; the repeated 0.5 covers equal areas.
    for (float size : {0.3f, 0.9f, 0.1f, 0.5f, 0.5f, 1.4f, 0.05f}) mosaic->addTile(Tile::make(0, 0, size, 0, 0, 1));
    const auto& tiles = mosaic->tiles();
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.area < b.area; }));
}

TEST_F(TileMosaicTest, ACoarseTriangleReplacesTheTilesInsideItEachUnitOfTime) {
    // A uniform picture causes no splits, so the coarse triangle is the only new tile in each
    // round.
    source->picture = grey;
    auto mosaic = makeMosaic();
    auto tiles = const_cast<std::vector<Tile>*>(&mosaic->tiles());
    // Small tiles all over: the coarse triangle's area can only hold some of them.
    tiles->clear();
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i)
            mosaic->addTile(Tile::make(i * 0.05f + 0.01f, j * 0.05f + 0.01f, i * 0.05f + 0.02f, j * 0.05f + 0.01f,
                                       i * 0.05f + 0.01f, j * 0.05f + 0.02f));
    const auto same = [](const Tile& a, const Tile& b) { return a.x == b.x && a.y == b.y; };
    std::size_t removed = 0;
    for (int unit = 0; unit < 20; ++unit) {
        // A copy is needed because the draw changes the list in place.
        const std::vector<Tile> before = mosaic->tiles();
        draw(*mosaic, 1.1f);
        const std::vector<Tile>& after = mosaic->tiles();
        const auto added = std::find_if(after.begin(), after.end(), [&](const Tile& t) {
            return std::none_of(before.begin(), before.end(), [&](const Tile& b) { return same(t, b); });
        });
        ASSERT_NE(added, after.end()) << "unit " << unit;
        // A tile counts as covered only when all three corners lie inside; one that is partly
        // covered must stay.
        const auto inside = [&](const Tile& t) {
            return added->contains(t.x[0], t.y[0]) && added->contains(t.x[1], t.y[1]) && added->contains(t.x[2], t.y[2]);
        };
        const auto covered = static_cast<std::size_t>(std::count_if(before.begin(), before.end(), inside));
        // For example, 400 tiles with 12 covered must leave 389.
        EXPECT_EQ(after.size(), before.size() - covered + 1) << "unit " << unit;
        removed += covered;
    }
    // Without this the size check could pass on coarse triangles that never covered anything.
    EXPECT_GT(removed, 0u);
}

TEST_F(TileMosaicTest, MenuCellsStopRefiningAndStartOverPastTheirLimits) {
    source->picture = grey;
    auto mosaic = makeMosaic(false);
    auto tiles = const_cast<std::vector<Tile>*>(&mosaic->tiles());
    tiles->assign(801, Tile::make(0, 0, 0.01f, 0, 0, 0.01f));
    mosaic->updateMosaic();
    EXPECT_EQ(mosaic->tiles().size(), 2u);
    // Without the CPU copy nothing refines.
    source->held = false;
    // This picture would split if it could be read, so the count staying at two is due to held
    // alone.
    source->picture = halves;
    for (int frame = 0; frame < 5; ++frame) mosaic->updateMosaic();
    EXPECT_EQ(mosaic->tiles().size(), 2u);
}

TEST_F(TileMosaicTest, ATapStartsOverAndTogglesTheOutlines) {
    source->picture = halves;
    auto mosaic = makeMosaic();
    for (int frame = 0; frame < 50; ++frame) mosaic->updateMosaic();
    ASSERT_GT(mosaic->tiles().size(), 2u);
    mosaic->tapAtPoint({0, 0});
    mosaic->tapAtPoint({0, 0});
    EXPECT_FALSE(mosaic->lines());
    // Turned off before the update so that the fresh pair cannot split during it; the count is
    // checked only afterwards.
    source->held = false;
    mosaic->updateMosaic();
    EXPECT_EQ(mosaic->tiles().size(), 2u);
    mosaic->tapAtPoint({0, 0});
    EXPECT_TRUE(mosaic->lines());
}

TEST_F(TileMosaicTest, EveryTriangleShowsOneFlatColour) {
    // Before the CPU copy the two starting triangles show the picture at their centroids.
    source->held = false;
    auto mosaic = makeMosaic();
    const DrawnFrame frame = draw(*mosaic);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        // Maps the frame's range of -maxX to maxX onto 0 to 1, and likewise for y; the frame's
        // middle becomes (0.5, 0.5), on the diagonal between the triangles.
        const float u = (p.x / frame.maxX + 1) / 2, v = (p.y / frame.maxY + 1) / 2;
        // Points close to the diagonal are skipped, since either triangle may cover them there.
        if (std::fabs(u + v - 1) < 0.05f) return std::nullopt;
        // The centroid of (0, 0), (1, 0), (0, 1) is (1/3, 1/3), and that of the other half is
        // (2/3, 2/3).
        return u + v < 1 ? Point{1.0f / 3, 1.0f / 3} : Point{2.0f / 3, 2.0f / 3};
    }));
}

} // namespace
