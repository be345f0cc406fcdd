/*
 * Runs the cell-based warps over a coordinate picture and compares them with rules worked out on
 * the CPU. Schedules, gestures and limits are checked as plain numbers, partly by stepping an
 * effect without drawing it. For pictures, draw advances the effect by a time and returns a frame;
 * a lambda then gives the picture point expected at each view point, or nothing where the pixel is
 * left out. Both blitters share blitMove as their reference, and nearJump keeps pixels on cell
 * borders out of the comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "effects/shape/tiles/BlitFlipEffect.h"
#include "effects/shape/tiles/BlitSpinEffect.h"
#include "effects/shape/tiles/SplitReverseEffect.h"
#include "effects/shape/tiles/TiledMatrixEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The cell transforms and blitter turns: the breathing grid and its manual mode, the blitter's
// levels, turns and axes, and what every pixel shows, against a reference of the blitter's
// per-cell rule.

namespace {

using platform::Point;

constexpr float pi = std::numbers::pi_v<float>;

// Uses floor, so a negative value also lands in 0 to 1: -0.25 gives 0.75.
float fractOf(float v) { return v - std::floor(v); }
// True close to a whole number on either side, where the shown coordinate jumps and a rounded
// pixel may belong to either cell. With the default margin 2.95 and 3.05 count as near, 3.1 does
// not.
bool nearJump(float v, float margin = 0.08f) {
    const float f = fractOf(v);
    return f < margin || f > 1 - margin;
}

class TiledMatrixTest : public WarpTest {};

// The value e at time 2 is what growth by e to the half time gives; such growth reaches 80 at 2 ln
// 80, about 8.76.
TEST_F(TiledMatrixTest, TheGridBreathesFromOneToEightyAndBack) {
    EXPECT_FLOAT_EQ(TiledMatrixEffect::breathingGrid(0), 1);
    EXPECT_NEAR(TiledMatrixEffect::breathingGrid(TiledMatrixEffect::breathPeriod), 80, 0.01);
    // Sampled a thousandth before the cycle closes, so the result comes from the way back and not
    // from the start of the next cycle.
    EXPECT_NEAR(TiledMatrixEffect::breathingGrid(2 * TiledMatrixEffect::breathPeriod - 0.001f), 1, 0.01);
    EXPECT_NEAR(TiledMatrixEffect::breathingGrid(2), std::exp(1.0f), 1e-4);
}

TEST_F(TiledMatrixTest, APinchGoesManualBetweenTwoAndFourHundredATapFreezesTheClock) {
    auto matrix = make<TiledMatrixEffect>(landscape);
    draw(*matrix, 2);
    const float grid = matrix->grid();
    // A tap holds the grid still but leaves the effect in its animated mode; it takes the pinch
    // below to switch to manual.
    tap(*matrix, {0, 0});
    draw(*matrix, 3);
    EXPECT_FLOAT_EQ(matrix->grid(), grid);
    EXPECT_TRUE(matrix->animated());
    // A positive pinch lowers the number of cells and a negative one raises it, so the two calls
    // run into opposite limits.
    matrix->rotateBy(0.5f, 1);
    EXPECT_FALSE(matrix->animated());
    EXPECT_FLOAT_EQ(matrix->grid(), TiledMatrixEffect::minGrid);
    matrix->rotateBy(0, -100);
    EXPECT_FLOAT_EQ(matrix->grid(), TiledMatrixEffect::maxGrid);
    matrix->returnToMenu();
    EXPECT_TRUE(matrix->animated());
}

TEST_F(TiledMatrixTest, EveryCellTurnsItsOwnContentAboutItsCentre) {
    for (float angle : {0.0f, pi}) {
        auto matrix = make<TiledMatrixEffect>(landscape);
        // A gesture of zero size is enough to leave the animation. Without it the clock would
        // drive the grid and angle that are set next.
        matrix->rotateBy(0, 0);
        matrix->setGrid(3);
        matrix->setAngle(angle);
        const DrawnFrame frame = draw(*matrix);
        const float cellsX = 3 * frame.maxX, cellsY = 3 * frame.maxY;
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            // Unturned cells join without a seam, so no pixel has to be left out at their borders.
            if (angle == 0) return q;
            if (nearJump(q.x * cellsX) || nearJump(q.y * cellsY)) return std::nullopt;
            // Half a turn about the centre sends position f in a cell to 1 - f on both axes: 1.2
            // cells shows what lies at 1.8 cells.
            const Point turned{(std::floor(q.x * cellsX) + 1 - fractOf(q.x * cellsX)) / cellsX,
                               (std::floor(q.y * cellsY) + 1 - fractOf(q.y * cellsY)) / cellsY};
            // A fractional cell count: the last, partial cell turns content from beyond the edge.
            if (turned.x > 1 || turned.y > 1) return std::nullopt;
            return turned;
        })) << "angle " << angle;
    }
}

TEST_F(TiledMatrixTest, SplitReverseMirrorsWholeStrips) {
    // 2.9 × 1.5 = 4.35 comes out as 4, since a part of a strip is not allowed.
    EXPECT_FLOAT_EQ(SplitReverseEffect::stripsAcross(2.9f, 1.5f), 4);
    auto split = make<SplitReverseEffect>(landscape);
    split->rotateBy(0, 0);
    // The landscape view is half as wide again as it is high, so a grid of 2 gives the 3 strips
    // used below.
    split->setGrid(2);
    const DrawnFrame frame = draw(*split);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        if (nearJump(3 * q.x)) return std::nullopt;
        return Point{(std::floor(3 * q.x) + 1 - fractOf(3 * q.x)) / 3, q.y};
    }));
}

class BlitSpinTest : public WarpTest {};

// The effect is built directly, set up by hand and stepped with an explicit width, so no frame is
// drawn.
TEST_F(BlitSpinTest, LevelsHalveTheCellsUntilUnderThreePointsThenTheNextQuarterTurnStarts) {
    BlitSpinEffect spin;
    spin.setup();
    // These fit 0.6 + 2 × (2/3)^level: 2 + 0.6 for the first level, 1.33333 + 0.6 for the second.
    // The first part is the slide, the 0.6 the rest after it.
    const float expected[] = {2.6f, 1.93333f, 1.48889f, 1.19259f, 0.99506f, 0.86337f};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(spin.schedule().grid(), 1 << level);
        EXPECT_NEAR(spin.schedule().duration(), expected[level], 1e-4);
        EXPECT_EQ(spin.rotation(), 0);
        // A little more than the duration, so that rounding cannot leave the step just short of
        // the next level.
        spin.step(spin.schedule().duration() + 0.001f, 96);
    }
    // 96 points: cells of 64 would be under three points wide.
    EXPECT_EQ(spin.schedule().grid(), 1);
    // The new cycle starts over at one cell and full length; only the count of quarter turns
    // carries on.
    EXPECT_FLOAT_EQ(spin.schedule().duration(), BlitSchedule::firstDuration);
    EXPECT_EQ(spin.rotation(), 1);
}

TEST_F(BlitSpinTest, ATapFreezesTheQuadrantsPartWayAndASecondResumes) {
    BlitSpinEffect spin;
    spin.setup();
    spin.step(1, 96);
    EXPECT_FLOAT_EQ(spin.schedule().moveMin(), 0.25f);
    spin.tapAtPoint({0, 0});
    spin.step(1, 96);
    EXPECT_FLOAT_EQ(spin.schedule().moveMin(), 0.25f);
    spin.tapAtPoint({0, 0});
    // 1 + 1.2 = 2.2 units of running time: past the slide, which takes 2, but before the level
    // ends at 2.6. The step made while frozen does not count.
    spin.step(1.2f, 96);
    // Resting at the end of the level: the quadrants stay a full place on.
    EXPECT_FLOAT_EQ(spin.schedule().moveMin(), 0.5f);
    EXPECT_FLOAT_EQ(spin.schedule().moveMax(), 1);
    spin.returnToMenu();
    EXPECT_FALSE(spin.stopped());
}

// The blitter's rule on a position f inside a cell; none where no quadrant reaches (black).
std::optional<Point> blitMove(Point f, float moveMin, int moveType) {
    // Half a cell slides by moveMin, so it now covers moveMin to moveMin + 0.5. A pixel in that
    // window looks back by moveMin to find its content.
    const float moveMax = moveMin + 0.5f;
    const auto in = [&](float w) { return w >= moveMin && w <= moveMax; };
    // Low y moves towards high x, high x towards high y, and so on round the cell. With moveMin
    // 0.25, (0.6, 0.1) shows (0.35, 0.1), while (0.9, 0.1) is in no window and stays black. The
    // sideways test comes first because quadrants overlap in the middle, and there the sideways
    // one wins.
    if (moveType == 0) {
        if (f.y < 0.5f) {
            if (in(f.x)) return Point{f.x - moveMin, f.y};
        } else if (in(1 - f.x)) {
            return Point{f.x + moveMin, f.y};
        }
        if (f.x > 0.5f) {
            if (in(f.y)) return Point{f.x, f.y - moveMin};
        } else if (in(1 - f.y)) {
            return Point{f.x, f.y + moveMin};
        }
        return std::nullopt;
    }
    // Types other than 0 slide two halves along one axis, x for type 1 and y otherwise; the other
    // coordinate is kept.
    const float w = moveType == 1 ? f.x : f.y;
    float moved;
    // Again the first test decides where the halves overlap. At moveMin 0.25 both windows are 0.25
    // to 0.75, so 0.6 shows 0.35 and the outer quarters show nothing.
    if (in(w))
        moved = w - moveMin;
    else if (in(1 - w))
        moved = w + moveMin;
    else
        return std::nullopt;
    return moveType == 1 ? Point{moved, f.y} : Point{f.x, moved};
}

TEST_F(BlitSpinTest, EveryPixelShowsWhereTheQuadrantsHaveMoved) {
    struct Case {
        float dt;        // from set-up: 0, 1 and 2.3 give moveMin 0, 0.25 and 0.5
        float moveMin;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0.25f}, Case{2.3f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "moveMin " << c.moveMin);
        auto spin = make<BlitSpinEffect>(landscape);
        const DrawnFrame frame = draw(*spin, c.dt);
        // Stops here if the clock gave another position, since the pixel counts below would then
        // be meaningless.
        ASSERT_FLOAT_EQ(spin->schedule().moveMin(), c.moveMin);
        int black = 0, wrong = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // The first level has a single cell, so the picture coordinate is also the
                // position inside the cell.
                const Point f = pictureCoordinateOf(frame.pointOfPixel(x, y), frame.maxX, frame.maxY);
                // Quadrant edges lie on the half lines, and at moveMin 0.25 on the quarter lines
                // too; pixels on either are ambiguous.
                if (nearJump(f.x * 2, 0.04f) || nearJump(f.y * 2, 0.04f) || nearJump(f.x * 4, 0.03f) ||
                    nearJump(f.y * 4, 0.03f))
                    continue;
                const std::optional<Point> moved = blitMove(f, c.moveMin, 0);
                const Rgba pixel = frame.pixel(x, y);
                if (!moved) {
                    ++black;
                    // A gap must be opaque black, not transparent.
                    wrong += pixel.r == 0 && pixel.g == 0 && pixel.b == 0 && pixel.a == 255 ? 0 : 1;
                    continue;
                }
                const std::optional<Point> shown = frame.shownAt(frame.pointOfPixel(x, y));
                // A pixel that shows no picture point at all where one is expected counts as wrong
                // too.
                wrong += shown && std::fabs(shown->x - moved->x) < 0.02f && std::fabs(shown->y - moved->y) < 0.02f ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0);
        // Only part-way do gaps open: the four corner squares of the cell.
        if (c.moveMin == 0.25f)
            EXPECT_GT(black, 0);
        else
            EXPECT_EQ(black, 0);
    }
}

TEST_F(BlitSpinTest, AfterAFullCycleThePictureStandsAQuarterTurned) {
    auto spin = make<BlitSpinEffect>(landscape);
    while (spin->rotation() == 0) spin->step(spin->schedule().duration() + 0.001f, landscape.width);
    const DrawnFrame frame = draw(*spin);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        // The quadrants of every level together turn the whole picture the way they travel: the
        // corner (1, 0) now shows the picture's (0, 0).
        return Point{q.y, 1 - q.x};
    }));
}

class BlitFlipTest : public WarpTest {};

TEST_F(BlitFlipTest, StripsHalveToAPointThenTheOtherAxisIsMirrored) {
    BlitFlipEffect flip;
    flip.setup();
    // Runs level by level until the axis changes and returns how many levels that took. The cap of
    // 20 ends the loop if the axis never changes.
    const auto runAxis = [&](platform::Size size) {
        int levels = 0;
        const bool axis = flip.flippingX();
        while (flip.flippingX() == axis && levels < 20) {
            flip.step(flip.schedule().duration() + 0.001f, size);
            ++levels;
        }
        return levels;
    };
    // 96 points across: strips 1 … 64, then the vertical axis; 64 up: 1 … 64.
    EXPECT_EQ(runAxis(landscape), 7);
    EXPECT_TRUE(flip.flippedX());
    EXPECT_FALSE(flip.flippingX());
    EXPECT_EQ(runAxis(landscape), 7);
    EXPECT_TRUE(flip.flippedY());
    EXPECT_TRUE(flip.flippingX());
}

TEST_F(BlitFlipTest, TheHalvesOfEveryStripSlidePastEachOther) {
    auto flip = make<BlitFlipEffect>(landscape);
    // One unit into the first level, which still has one strip, moveMin is 0.25.
    const DrawnFrame frame = draw(*flip, 1);
    int checked = 0;
    for (int y = 0; y < frame.height; y += 3)
        for (int x = 0; x < frame.width; ++x) {
            const Point f = pictureCoordinateOf(frame.pointOfPixel(x, y), frame.maxX, frame.maxY);
            // Only x has edges here, since nothing moves along y.
            if (nearJump(f.x * 4, 0.05f)) continue;
            const std::optional<Point> moved = blitMove(f, 0.25f, 1);
            const std::optional<Point> shown = frame.shownAt(frame.pointOfPixel(x, y));
            if (!moved) {
                EXPECT_FALSE(shown) << x << ", " << y;
                continue;
            }
            // Must stop the test, because the lines below read through the optional.
            ASSERT_TRUE(shown) << x << ", " << y;
            // The picture at the moved place of the mirrored strip's cell.
            EXPECT_NEAR(shown->x, moved->x, 0.02f) << x << ", " << y;
            EXPECT_NEAR(shown->y, f.y, 0.02f) << x << ", " << y;
            ++checked;
        }
    // Guards against passing with nearly all pixels skipped or black.
    EXPECT_GT(checked, 100);
}

} // namespace
