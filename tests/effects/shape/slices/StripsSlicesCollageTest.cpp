/*
 * Checks the cutting effects in two ways: their static arithmetic on chosen numbers, and their
 * drawn frames against a predicted picture coordinate for each point. A prediction of nullopt
 * leaves a point unjudged, which is used near edges where a pixel may belong to either piece.
 * Drawing tests first fix or read the effect's borders, offsets or tiles, then draw, then
 * recompute from those same values what should be seen. The touch tests instead compare the state
 * before and after a drag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "effects/shape/slices/CollageEffect.h"
#include "effects/shape/slices/SlidingSlicesEffect.h"
#include "effects/shape/slices/StripsEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The effects that cut the picture into moving pieces: the strips' drifting borders and options,
// the sliding slices under a finger, the collage's stacking; and what each piece shows.

namespace {

using platform::Point;

// How close to a piece's edge a pixel may straddle two pieces.
constexpr float edgeMargin = 0.03f;

// The border lists passed in begin with 0 and end with 1, so points close to the picture's own rim
// are skipped as well.
bool nearAny(float v, const float* borders, int count) {
    for (int i = 0; i < count; ++i)
        if (std::fabs(v - borders[i]) < edgeMargin) return true;
    return false;
}

// Expects ascending borders. A value exactly on a border belongs to the piece after it, and 1 or
// more falls to the last piece. With borders at 0.14, 0.28 and 0.42, 0.3 passes the first two and
// gives piece 2.
int pieceOf(float v, const StripsEffect::Borders& borders) {
    for (int i = 0; i < 7; ++i)
        if (v < borders[std::size_t(i + 1)]) return i;
    return 6;
}

class StripsTest : public WarpTest {
protected:
    // Borders standing still at evenly spread places, offsets that tell the strips apart.
    static void placeBorders(StripsEffect& strips) {
        // The y places are stored in descending order, from 0.9 down to 0.25, so a drawing that
        // skipped the sort would fail. The narrowest strip, 0.9 to 1, still leaves 0.04 to check
        // once edgeMargin is taken off both sides.
        StripsEffect::Divisions x{}, y{};
        for (int k = 0; k < 6; ++k) {
            x[std::size_t(k)] = {0.14f * float(k + 1), 0};
            y[std::size_t(k)] = {0.9f - 0.13f * float(k), 0};
        }
        strips.setDivisions(x, y);
        strips.setOffsets({0.05f, -0.04f, 0.03f, -0.02f, 0.045f, -0.035f, 0.025f},
                          {-0.03f, 0.04f, -0.05f, 0.02f, -0.045f, 0.035f, -0.025f});
    }
};

TEST_F(StripsTest, BordersDriftBounceAtTheEdgesAndComeOutSorted) {
    struct Case {
        float pos, vel, dt, pos2, vel2;
    };
    const Case cases[] = {
        {0.5f, 0.2f, 1, 0.6f, 0.2f},       // half the velocity per unit of time
        {0.05f, -0.4f, 1, 0, 0.4f},        // through 0: held there, turned round
        {0.95f, 0.4f, 1, 1, -0.4f},        // through 1 likewise
        {1, -0.3f, 0, 1, -0.3f},           // at the edge but heading in: left alone
    };
    for (const Case& c : cases) {
        StripsEffect::Divisions d{};
        // With all six divisions alike, sorting cannot change which one is compared. b[1] is the
        // first movable border, since b[0] is the fixed 0.
        for (auto& division : d) division = {c.pos, c.vel};
        const StripsEffect::Borders b = StripsEffect::updateDivisions(d, c.dt);
        EXPECT_NEAR(d[0].pos, c.pos2, 1e-6f) << c.pos << " " << c.vel;
        EXPECT_FLOAT_EQ(d[0].vel, c.vel2);
        EXPECT_NEAR(b[1], c.pos2, 1e-6f);
    }
    StripsEffect::Divisions mixed{{{0.7f, 0}, {0.2f, 0}, {0.9f, 0}, {0.1f, 0}, {0.5f, 0}, {0.3f, 0}}};
    // Six unsorted places come back ascending between the fixed 0 and 1, giving eight borders for
    // seven strips.
    EXPECT_EQ(StripsEffect::updateDivisions(mixed, 0), (StripsEffect::Borders{0, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 1}));
}

// The cycle is six units long: it peaks at 2.5, is back at 0 by 5 and rests until 6. Later times
// wrap, so 7 gives the value of 1, and 11.5 falls in the rest at 5.5. Without the option the
// strength stays at 1.
TEST_F(StripsTest, BackAndForthRestsUndisturbedOneUnitInSix) {
    const std::pair<float, float> strengths[] = {{0, 0},    {1, 0.5f}, {2.5f, 1},  {4, 0.5f},
                                                 {5.2f, 0}, {5.9f, 0}, {7, 0.5f},  {11.5f, 0}};
    for (const auto& [t, a] : strengths) EXPECT_NEAR(StripsEffect::strength(t, true), a, 1e-5f) << t;
    EXPECT_FLOAT_EQ(StripsEffect::strength(5.5f, false), 1);
}

TEST_F(StripsTest, EachStripShowsItsRectangleOfThePictureOffsetAlongTheOtherAxis) {
    for (const char* axes : {"x", "y", "xy"}) {
        SCOPED_TRACE(axes);
        auto strips = make<StripsEffect>(landscape);
        strips->setAttributes({{"axes", axes}, {"scale", "none"}, {"backAndForth", "no"}});
        placeBorders(*strips);
        // Taken before drawing, so the check at the end of the loop can tell whether drawing with
        // one axis overwrote the offsets of the other.
        const StripsEffect::Offsets xOffsets = strips->xOffsets();
        const DrawnFrame frame = draw(*strips);
        // updateDivisions changes its argument, so it works on copies. The borders stand still, so
        // a step of 0 yields the same borders the frame was drawn with.
        StripsEffect::Divisions xd = strips->xDivisions(), yd = strips->yDivisions();
        StripsEffect::Borders xb = StripsEffect::updateDivisions(xd, 0), yb = StripsEffect::updateDivisions(yd, 0);
        const bool columns = std::string(axes) != "y", rows = std::string(axes) != "x";
        // An axis that is not cut becomes one piece from 0 to 1, which leaves just the outer rim
        // for nearAny to skip.
        if (!columns) xb = {0, 1, 1, 1, 1, 1, 1, 1};
        if (!rows) yb = {0, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            if (nearAny(q.x, xb.data(), 8) || nearAny(q.y, yb.data(), 8)) return std::nullopt;
            // Columns pick the vertical offset and rows the horizontal one. With axes "x", the
            // point (0.2, 0.5) lies in column 1, whose y offset is 0.04, so it shows (0.2, 0.54).
            const int i = columns ? pieceOf(q.x, xb) : 0, j = rows ? pieceOf(q.y, yb) : 0;
            // A single row keeps the columns' horizontal places; a single column the rows' heights.
            const float dx = rows ? xOffsets[std::size_t(j)] : 0;
            const float dy = columns ? strips->yOffsets()[std::size_t(i)] : 0;
            return Point{q.x + dx, q.y + dy};
        }));
        EXPECT_EQ(strips->xOffsets(), xOffsets) << "the strips' own offsets are kept for the other axes";
    }
}

TEST_F(StripsTest, ScaleUpMagnifiesEachStripAboutItsMiddle) {
    auto strips = make<StripsEffect>(landscape);
    strips->setAttributes({{"axes", "x"}, {"scale", "up"}, {"backAndForth", "no"}});
    placeBorders(*strips);
    // Has to follow placeBorders, which sets offsets of its own. With them at zero, the scaling
    // alone decides what is shown.
    strips->setOffsets({}, {});
    const DrawnFrame frame = draw(*strips);
    StripsEffect::Divisions xd = strips->xDivisions();
    const StripsEffect::Borders xb = StripsEffect::updateDivisions(xd, 0);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        if (nearAny(q.x, xb.data(), 8)) return std::nullopt;
        const int i = pieceOf(q.x, xb);
        const float x0 = xb[std::size_t(i)], w = xb[std::size_t(i + 1)] - x0;
        // 0.2 of the width in from each side: the strip shows the middle 0.6 of its part.
        return Point{x0 + 0.2f * w + (q.x - x0) * 0.6f, 0.2f + q.y * 0.6f};
    }));
}

// Without offsets or scaling the strips join up into the undisturbed picture, so each point must
// show its own coordinate. A strip that sampled the wrong place would break this.
TEST_F(StripsTest, OverALayeredLookTheStripsCutTheLooksPicture) {
    auto strips = make<StripsEffect>(portrait);
    strips->setAttributes({{"axes", "x"}, {"scale", "none"}, {"backAndForth", "no"}});
    placeBorders(*strips);
    strips->setOffsets({}, {});
    const DrawnFrame frame = drawLayered(*strips);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        return pictureCoordinateOf(p, frame.maxX, frame.maxY);
    }));
}

class SlidingSlicesTest : public WarpTest {
protected:
    // The slices fill the view's height using y from -1 to 1 whatever its shape, so the frame copy
    // gets the effect's own extents before points are looked up in it.
    static DrawnFrame withSliceExtents(DrawnFrame frame, const SlidingSlicesEffect& slices) {
        frame.maxX = slices.maxX();
        frame.maxY = 1;
        return frame;
    }
};

// Eight slices of height 0.25 cover -1 to 1, so the index is (y + 1) * 4 rounded down: 0.5 gives
// 6. The top edge would give 8 and is kept in slice 7.
TEST_F(SlidingSlicesTest, APointFindsItsSliceTheUpperOneOnABorderAndNoneOutside) {
    const std::pair<float, int> cases[] = {{-1, 0},    {-0.9f, 0}, {-0.75f, 1}, {0, 4},   {0.5f, 6},
                                           {0.99f, 7}, {1, 7},     {-1.01f, -1}, {1.2f, -1}};
    for (const auto& [y, slice] : cases) EXPECT_EQ(SlidingSlicesEffect::sliceAt(y), slice) << y;
}

TEST_F(SlidingSlicesTest, ADragMovesTheTouchedSliceAndATouchOutsideMovesNone) {
    auto slices = make<SlidingSlicesEffect>(landscape);
    draw(*slices);
    const SlidingSlicesEffect::Slices before = slices->slices();
    const float maxX = slices->maxX();
    // y = 0.1 lies in slice 4. The offset counts in picture widths and the view is 2 * maxX wide,
    // so a drag of 0.5 * maxX adds 0.25.
    drag(*slices, {{0, 0.1f}, {0.5f * maxX, 0.1f}});
    EXPECT_FALSE(slices->autoMove());
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(slices->slices()[std::size_t(i)], before[std::size_t(i)] + (i == 4 ? 0.25f : 0)) << i;
    // Above the slices (the view's top beyond 1 in a taller view): the drag moves nothing.
    drag(*slices, {{0, 1.3f}, {maxX, 1.3f}});
    EXPECT_EQ(slices->dragSlice(), -1);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(slices->slices()[std::size_t(i)], before[std::size_t(i)] + (i == 4 ? 0.25f : 0)) << i;
    slices->returnToMenu();
    EXPECT_TRUE(slices->autoMove());
}

// Which slice moves and in which direction is not fixed, so the test counts the slices that
// changed and compares the distance without its sign: 0.25 units at 0.2 per unit is 0.05.
TEST_F(SlidingSlicesTest, OnTheirOwnOneSliceMovesAtATimeAFifthOfThePicturePerUnit) {
    auto slices = make<SlidingSlicesEffect>(landscape);
    draw(*slices, 0.6f);  // past the first half unit: a slice and a direction are chosen
    const SlidingSlicesEffect::Slices before = slices->slices();
    draw(*slices, 0.25f);
    int moved = 0;
    for (int i = 0; i < 8; ++i) {
        const float d = slices->slices()[std::size_t(i)] - before[std::size_t(i)];
        if (std::fabs(d) < 1e-6f) continue;
        ++moved;
        EXPECT_NEAR(std::fabs(d), 0.05f, 1e-5f);
    }
    EXPECT_EQ(moved, 1);
}

TEST_F(SlidingSlicesTest, EachSliceShowsItsBandShiftedByItsOffsetOverTheFullHeight) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto slices = make<SlidingSlicesEffect>(condition.size);
        const SlidingSlicesEffect::Slices offsets{0.1f, -0.05f, 0.02f, 0, -0.1f, 0.07f, -0.03f, 0.04f};
        slices->setSlices(offsets);
        const DrawnFrame frame = withSliceExtents(drawUnder(*slices, condition), *slices);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const float v = (p.y + 1) / 2;
            const int i = SlidingSlicesEffect::sliceAt(p.y);
            // A slice moved right shows what lay further left, so its offset is subtracted: at the
            // view's middle, slice 0 with offset 0.1 shows u = 0.4. Points whose u falls outside
            // the picture, or too near its sides, are not judged.
            const float u = (p.x + frame.maxX) / (2 * frame.maxX) - offsets[std::size_t(i)];
            if (std::fabs(v * 8 - std::round(v * 8)) < 0.2f || u < edgeMargin || u > 1 - edgeMargin) return std::nullopt;
            return Point{u, v};
        }));
    }
}

class CollageTest : public WarpTest {};

TEST_F(CollageTest, TheTilesAreTheSixthsOfThePictureJitteredAboutTheirPlaces) {
    // The generator's 0 to 1 maps to a shift of -0.1 to 0.1. Returning 1 for x and 0 for y gives
    // both extremes and shows up a swap of the two.
    const auto tiles = CollageEffect::layout([] { return std::pair{1.0f, 0.0f}; });
    ASSERT_EQ(tiles.size(), 36u);
    const CollageTile& tile = tiles[7];  // row 1, column 1
    EXPECT_FLOAT_EQ(tile.trect.origin.x, 1.0f / 6);
    EXPECT_FLOAT_EQ(tile.trect.origin.y, 1.0f / 6);
    // Tiles are placed in a square from -1 to 1, twice the picture's unit size. A sixth of the
    // picture is therefore a third wide here, and column 1 starts at 2 / 6 - 1 before the jitter.
    EXPECT_FLOAT_EQ(tile.prect.origin.x, 2.0f / 6 - 1 + 0.1f);
    EXPECT_FLOAT_EQ(tile.prect.origin.y, 2.0f / 6 - 1 - 0.1f);
    EXPECT_FLOAT_EQ(tile.prect.size.width, 1.0f / 3);
}

TEST_F(CollageTest, ATapLiftsTheTopmostTileUnderItAndADragMovesIt) {
    auto collage = make<CollageEffect>(landscape);
    collage->setTiles(CollageEffect::layout([] { return std::pair{0.5f, 0.5f}; }));
    // Unjittered, tiles 0 and 1 only touch at x = -2/3; move tile 1 over tile 0's right half.
    std::vector<CollageTile> tiles = collage->tiles();
    tiles[1].prect.origin.x -= 0.2f;
    collage->setTiles(tiles);
    // Tile 0 spans x from -1 to -0.667 and the moved tile 1 from about -0.867 to -0.533, so this
    // point lies on both. List order is stacking order, and the later tile must win.
    const Point overlap{-0.75f, -0.9f};
    tap(*collage, overlap);
    ASSERT_TRUE(collage->dragging());
    EXPECT_EQ(collage->tiles().back().slotIndex, 1) << "the one drawn last is taken";
    EXPECT_EQ(collage->tiles().front().slotIndex, 0);
    collage->dragToPoint({overlap.x + 0.3f, overlap.y + 0.1f});
    EXPECT_NEAR(collage->tiles().back().prect.origin.x, tiles[1].prect.origin.x + 0.3f, 1e-5f);
    EXPECT_NEAR(collage->tiles().back().prect.origin.y, tiles[1].prect.origin.y + 0.1f, 1e-5f);
    // Tile 0 taken now, it comes to the top in its turn.
    tap(*collage, {-0.95f, -0.95f});
    // x = -0.95 is left of the moved tile 1, so tile 0 is the one hit.
    EXPECT_EQ(collage->tiles().back().slotIndex, 0);
    // Outside every tile nothing is dragged.
    tap(*collage, {5, 5});
    EXPECT_FALSE(collage->dragging());
    const auto still = collage->tiles();
    collage->dragToPoint({6, 6});
    EXPECT_EQ(collage->tiles().back().prect.origin.x, still.back().prect.origin.x);
}

TEST_F(CollageTest, EachTileShowsItsSixthWhereItLies) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto collage = make<CollageEffect>(condition.size);
        const DrawnFrame drawn = drawUnder(*collage, condition);
        DrawnFrame frame = drawn;
        frame.maxX = frame.maxY = 1;  // the square is stretched over the view
        const auto tiles = collage->tiles();
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            // Goes from the top of the stack down, since a later tile hides an earlier one. Points
            // well outside a tile pass on to the next one below; points on its rim stop the search
            // unjudged, because either tile may show there.
            for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
                const platform::Rect& r = it->prect;
                // Along a tile's edge (a pixel either side) it may or may not cover the pixel.
                const float m = 0.04f;
                if (p.x < r.minX() - m || p.x > r.maxX() + m || p.y < r.minY() - m || p.y > r.maxY() + m) continue;
                if (p.x - r.minX() < m || r.maxX() - p.x < m || p.y - r.minY() < m || r.maxY() - p.y < m)
                    return std::nullopt;
                // Halving turns the view's distance into the picture's. For an unjittered tile 7
                // starting at -2/3, x = -0.5 gives 1/6 + 0.1667 / 2 = 0.25.
                return Point{it->trect.origin.x + (p.x - r.minX()) / 2, it->trect.origin.y + (p.y - r.minY()) / 2};
            }
            return std::nullopt;
        }));
    }
}

} // namespace
