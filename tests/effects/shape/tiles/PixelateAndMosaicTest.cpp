/*
 * Checks effects that cut the picture into cells, first as numbers from gestures and clock
 * functions, then as drawn frames. The picture carries x in red and y in green, so a pixel's
 * colour tells which place it shows. Where a pixel shows one place, showsEverywhere compares it
 * with a point built from cellCorner or fractOf. Where colours are mixed or tinted, the tests walk
 * over a sparse set of pixels, compare channels directly and count them, so that a run which
 * skipped nearly everything fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "effects/shape/tiles/MosaicEffect.h"
#include "effects/shape/tiles/MosaicZoomEffect.h"
#include "effects/shape/tiles/PixelCensorEffect.h"
#include "effects/shape/tiles/PixelateEffect.h"
#include "effects/shape/tiles/PixelateHorizontalEffect.h"
#include "effects/shape/tiles/ShampooCommercialEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The pixelates, the photo mosaics, the censor ellipse and the shampoo copies: their grids and
// clocks as state, and what each pixel shows of the coordinate picture.

namespace {

using platform::Point;

float fractOf(float v) { return v - std::floor(v); }
// Near a whole number a pixel may belong to the cell on either side. The margin is a share of a
// cell, so by default the outer tenth on each side is left out.
bool nearJump(float v, float margin = 0.1f) {
    const float f = fractOf(v);
    return f < margin || f > 1 - margin;
}
// The lower corner of the cell a picture coordinate lies in, or none near a cell's edge.
std::optional<float> cellCorner(float v, float cells) {
    // With 8 cells, 0.3 is 2.4 cells and gives the corner 0.25, while 0.255 is 2.04 cells and
    // gives none.
    if (nearJump(v * cells)) return std::nullopt;
    return std::floor(v * cells) / cells;
}

class PixelateTest : public WarpTest {};

TEST_F(PixelateTest, APinchActsOnEachAxisAloneAndStopsAtOneAndFourHundredCells) {
    auto pixelate = make<PixelateEffect>(landscape, 0.0f, 0.0f);
    // The count is divided by e to the pinch, so ln 2 halves the 30 cells across to 15, and the
    // zero leaves y alone.
    pixelate->zoomByX(std::log(2.0f), 0);
    EXPECT_FLOAT_EQ(pixelate->gridX(), 15);
    EXPECT_FLOAT_EQ(pixelate->gridY(), 30);
    // Far beyond both limits in opposite directions, which also shows that each axis is clamped by
    // itself.
    pixelate->zoomByX(20, -20);
    EXPECT_FLOAT_EQ(pixelate->gridX(), PixelateEffect::minGrid);
    EXPECT_FLOAT_EQ(pixelate->gridY(), PixelateEffect::maxGrid);
    // The animated variants breathe on their own and ignore the fingers.
    auto animated = make<PixelateEffect>(landscape, 1.0f, 1.0f);
    animated->zoomByX(1, 1);
    EXPECT_FLOAT_EQ(animated->gridX(), 30);
}

// breathe changes grid and direction through references, so each call goes on from the last. The
// grid grows from 30 to about 81.5; two more units would reach about 603, so it stops at 400 and
// turns round.
TEST_F(PixelateTest, TheAnimationGrowsByEPerUnitOfTimeAndBouncesBetweenSixAndFourHundred) {
    float grid = 30, direction = 1;
    PixelateEffect::breathe(grid, direction, 1);
    EXPECT_NEAR(grid, 30 * std::exp(1.0f), 1e-3);
    PixelateEffect::breathe(grid, direction, 2);
    EXPECT_FLOAT_EQ(grid, 400);
    EXPECT_FLOAT_EQ(direction, -1);
    // Ten units down from 400 would end far below 6. The excess is dropped at the limit, not
    // carried into the new direction, so the next ln 2 doubles exactly 6 to 12.
    PixelateEffect::breathe(grid, direction, 10);
    EXPECT_FLOAT_EQ(grid, 6);
    EXPECT_FLOAT_EQ(direction, 1);
    PixelateEffect::breathe(grid, direction, std::log(2.0f));
    EXPECT_NEAR(grid, 12, 1e-3);
}

TEST_F(PixelateTest, EveryCellShowsThePictureAtItsLowerCorner) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto pixelate = make<PixelateEffect>(condition.size, 0.0f, 0.0f);
        // Different counts on the two axes, so that a mix-up of x and y would show.
        pixelate->setGrid(8, 5);
        const DrawnFrame frame = drawUnder(*pixelate, condition);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            const auto x = cellCorner(q.x, 8), y = cellCorner(q.y, 5);
            if (!x || !y) return std::nullopt;
            return Point{*x, *y};
        }));
    }
}

TEST_F(PixelateTest, TheOneAxisVariantsLeaveTheOtherAxisAsItIs) {
    for (bool horiz : {true, false}) {
        SCOPED_TRACE(horiz ? "horiz" : "not horiz");
        auto pixelate = make<PixelateHorizontalEffect>(landscape, 0.0f, horiz);
        const DrawnFrame frame = draw(*pixelate);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            // With horiz the 25 cells cut y and x passes through, which gives bands across the
            // view; without it the roles are swapped.
            const auto cell = cellCorner(horiz ? q.y : q.x, 25);
            if (!cell) return std::nullopt;
            return horiz ? Point{q.x, *cell} : Point{*cell, q.y};
        }));
    }
}

TEST_F(PixelateTest, TheLastChildTogglesTheSketchOnTheVariantShown) {
    auto group = makeGroup("PixelateEffect", landscape);
    // The switch is the same object as the last child, not a copy of it.
    ASSERT_EQ(group->sketchEffect(), group->effects().back());
    auto shown = std::dynamic_pointer_cast<PixelateEffect>(group->effects()[0]);
    // The sketch starts switched off.
    EXPECT_FALSE(shown->sketch());
    // The plain variant is found by its position in the group, so a new order of the children
    // would break this test and the next one.
    auto plain = std::dynamic_pointer_cast<PixelateEffect>(group->effects()[3]);
    EXPECT_TRUE(plain->addPlain());
    EXPECT_FLOAT_EQ(plain->gridX(), 16);
    EXPECT_FALSE(shown->supportsHighResolution(true));
    EXPECT_EQ(shown->directions(), "Use two-finger pinch to adjust pixel size.");
}

TEST_F(PixelateTest, ThePlainCopyShowsFaintlyOverTheCells) {
    auto group = makeGroup("PixelateEffect", landscape);
    auto plain = group->effects()[3];
    // The group draws the current child, so this must come before draw.
    group->setCurrentEffect(plain);
    const DrawnFrame frame = draw(*group);
    // 0.6 of the cell's corner and 0.4 of the picture itself.
    int checked = 0;
    // Every seventh pixel each way is enough, and starting at 2 keeps off the outermost rows and
    // columns.
    for (int y = 2; y < frame.height; y += 7)
        for (int x = 2; x < frame.width; x += 7) {
            const Point q = pictureCoordinateOf(frame.pointOfPixel(x, y), frame.maxX, frame.maxY);
            const auto cx = cellCorner(q.x, 16), cy = cellCorner(q.y, 16);
            if (!cx || !cy) continue;
            const Rgba c = frame.pixel(x, y);
            // Two places are blended here, so the colour itself is compared. At x = 0.3 with 16
            // cells the corner is 0.25, and red is 0.6 × 0.25 + 0.4 × 0.3 = 0.27.
            EXPECT_NEAR(c.r / 255.0f, 0.6f * *cx + 0.4f * q.x, 0.03f) << x << ", " << y;
            EXPECT_NEAR(c.g / 255.0f, 0.6f * *cy + 0.4f * q.y, 0.03f) << x << ", " << y;
            ++checked;
        }
    // Without a minimum the test would also pass if the cell edges excluded every pixel.
    EXPECT_GT(checked, 20);
}

class MosaicTest : public WarpTest {};

TEST_F(MosaicTest, ANarrowViewHalvesTheCellsUntilTheyAreFivePointsWide) {
    struct Case {
        float grid, width, shown;
    };
    // 25 cells in 100 points are 4 points wide, so they are halved to 12.5 and shown as 13. 100 in
    // 60 go to 50, 25, 12.5 and 6.25, shown as 6: rounding comes last, since rounding at each step
    // would give 7. A width of 0 leaves the count alone, and a very narrow view stops at one cell.
    for (const Case& c : {Case{25, 320, 25}, Case{25, 100, 13}, Case{100, 60, 6}, Case{25, 0, 25}, Case{8, 2, 1}}) {
        EXPECT_FLOAT_EQ(MosaicEffect::shownGrid(c.grid, c.width), c.shown) << c.grid << " in " << c.width;
    }
    auto mosaic = make<MosaicEffect>(landscape);
    // Here too a positive pinch means fewer, larger cells, so 10 ends at the minimum and -10 at
    // the maximum.
    mosaic->rotateBy(0, 10);
    EXPECT_FLOAT_EQ(mosaic->grid(), MosaicEffect::minGrid);
    mosaic->rotateBy(0, -10);
    EXPECT_FLOAT_EQ(mosaic->grid(), MosaicEffect::maxGrid);
}

TEST_F(MosaicTest, ABlackPictureGetsAFiniteLift) {
    // The lift is 0.8 divided by the mean: 0.8 / 0.5 = 1.6. The 40 for a black picture equals 0.8
    // / 0.02, so a tiny mean cannot push it towards infinity.
    EXPECT_FLOAT_EQ(MosaicEffect::brightAdjust(0.5f), 1.6f);
    EXPECT_FLOAT_EQ(MosaicEffect::brightAdjust(0), 40);
    EXPECT_TRUE(std::isfinite(MosaicEffect::brightAdjust(-1)));
}

// Lets a test choose the average brightness that the mosaic asks its environment for.
struct DarkEnvironment : WarpEnvironment {
    // Can be changed between draws, since the test keeps a pointer to the same object it has made
    // current.
    float mean = 0.5f;
    float average() const override { return mean; }
};

TEST_F(MosaicTest, EveryCellShowsThePictureSmallTintedByTheCellsColour) {
    auto dark = std::make_shared<DarkEnvironment>();
    EffectEnvironment::setCurrent(dark);
    // The darker mean doubles the lift, so many channels reach 1 and the clamp is tested as well.
    for (float mean : {0.5f, 0.25f}) {
        dark->mean = mean;
        auto mosaic = make<MosaicEffect>(landscape);
        mosaic->setGrid(8);
        const DrawnFrame frame = draw(*mosaic);
        int checked = 0;
        for (int y = 1; y < frame.height; y += 5)
            for (int x = 1; x < frame.width; x += 5) {
                const Point q = pictureCoordinateOf(frame.pointOfPixel(x, y), frame.maxX, frame.maxY);
                const auto cx = cellCorner(q.x, 8), cy = cellCorner(q.y, 8);
                if (!cx || !cy) continue;
                // The position inside the cell is also the coordinate in the small picture
                // repeated there.
                const float mx = fractOf(q.x * 8), my = fractOf(q.y * 8);
                // The small picture counts only as grey, the mean of its red mx, green my and blue
                // 1. With mean 0.5, mx 0.5 and my 0.25 this is 1.6 × 1.75 / 3, about 0.93, so a
                // cell with corner x 0.25 shows red 0.23.
                const float bright = 0.8f / mean * (mx + my + 1) / 3;
                const Rgba c = frame.pixel(x, y);
                EXPECT_NEAR(c.r / 255.0f, std::min(1.0f, bright * *cx), 0.04f) << mean << ": " << x << ", " << y;
                // Blue is 1 all over the picture, so this channel shows the brightness without any
                // tint from the cell.
                EXPECT_NEAR(c.b / 255.0f, std::min(1.0f, bright), 0.04f) << mean << ": " << x << ", " << y;
                ++checked;
            }
        EXPECT_GT(checked, 50);
    }
}

class PixelCensorTest : public WarpTest {};

TEST_F(PixelCensorTest, OnlyTheEllipseIsPixelated) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto censor = make<PixelCensorEffect>(condition.size);
        // The tap moves the ellipse's centre to the finger; the offsets below are taken from
        // there.
        censor->tapAtPoint({0.1f, 0.2f});
        censor->rotateBy(0.4f, 0.5f);  // a = 0.75, b = 0.375, turned by 0.4
        const DrawnFrame frame = drawUnder(*censor, condition);
        const float a = censor->censorSize(), b = a / 2, angle = censor->angle();
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const float dx = p.x - 0.1f, dy = p.y - 0.2f;
            // In the ellipse's own axes (its long axis points at -angle).
            const float u = dx * std::cos(angle) - dy * std::sin(angle), v = dx * std::sin(angle) + dy * std::cos(angle);
            // This is 1 on the rim. A point 0.6 from the centre gives 0.64 along the long axis,
            // which is inside, but 2.56 along the short one, which is outside.
            const float r = u * u / (a * a) + v * v / (b * b);
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            if (r > 1.15f) return q;
            // The rim itself is left to neither rule, since the drawn ellipse is made of straight
            // pieces and pixels there may fall on either side.
            if (r > 0.85f) return std::nullopt;
            // Inside, the cells are those of the whole picture, 20 each way; they neither turn nor
            // move with the ellipse.
            const auto x = cellCorner(q.x, 20), y = cellCorner(q.y, 20);
            if (!x || !y) return std::nullopt;
            return Point{*x, *y};
        }));
    }
}

TEST_F(PixelCensorTest, APinchStopsAtItsSizesAndATurnTurnsIt) {
    auto censor = make<PixelCensorEffect>(landscape);
    EXPECT_FLOAT_EQ(censor->center().y, -0.49f);
    // A negative pinch shrinks the ellipse, so the sign works the other way from the cell counts
    // of the mosaics.
    censor->rotateBy(0.3f, -5);
    EXPECT_FLOAT_EQ(censor->censorSize(), PixelCensorEffect::minSize);
    censor->rotateBy(0.2f, 5);
    EXPECT_FLOAT_EQ(censor->censorSize(), PixelCensorEffect::maxSize);
    // 0.3 + 0.2: turns add up even while the size is held at a limit.
    EXPECT_FLOAT_EQ(censor->angle(), 0.5f);
    // The fan starts at the centre, and its last point repeats the first one on the rim. Without
    // that repeat one slice would stay open.
    const auto fan = censor->fanPoints();
    EXPECT_FLOAT_EQ(fan.front().x, censor->center().x);
    EXPECT_NEAR(fan[1].x, fan.back().x, 1e-5);
    EXPECT_NEAR(fan[1].y, fan.back().y, 1e-5);
}

class ShampooCommercialTest : public WarpTest {};

// The count is 2 to the whole part of the time: 2.5 gives 4 and 6.99 still gives 64.
TEST_F(ShampooCommercialTest, CopiesDoubleEachUnitOfTimeAndStartOverAtSeven) {
    EXPECT_FLOAT_EQ(ShampooCommercialEffect::copiesAt(0), 1);
    EXPECT_FLOAT_EQ(ShampooCommercialEffect::copiesAt(2.5f), 4);
    EXPECT_FLOAT_EQ(ShampooCommercialEffect::copiesAt(6.99f), 64);
    EXPECT_FLOAT_EQ(ShampooCommercialEffect::copiesAt(7), 1);
}

TEST_F(ShampooCommercialTest, ThePictureRepeatsAcrossTheView) {
    auto shampoo = make<ShampooCommercialEffect>(landscape);
    const DrawnFrame frame = draw(*shampoo, 2.5f);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        if (nearJump(4 * q.x, 0.06f) || nearJump(4 * q.y, 0.06f)) return std::nullopt;
        // With four copies each way, x = 0.3 is 1.2 copies across and shows 0.2.
        return Point{fractOf(4 * q.x), fractOf(4 * q.y)};
    }));
}

class MosaicZoomTest : public WarpTest {};

TEST_F(MosaicZoomTest, WithoutStoredPicturesBothPicturesAreTheLiveOne) {
    auto zoom = make<MosaicZoomEffect>(landscape);
    const DrawnFrame frame = draw(*zoom);
    // The first frame starts a cycle at once.
    EXPECT_LT(zoom->t(), 1);
    // With nothing stored, both roles fall back to the source's texture unit, so the draw still
    // has a picture for each of them.
    EXPECT_EQ(zoom->lastTileUnit(), zoom->sourceTextureUnit());
    EXPECT_EQ(zoom->lastBigUnit(), zoom->sourceTextureUnit());
    EXPECT_TRUE(frame.drawnEverywhere());
}

TEST_F(MosaicZoomTest, EachTextureMatrixCropsThePictureItIsMadeFrom) {
    auto zoom = make<MosaicZoomEffect>(landscape);
    draw(*zoom);
    // A crop of the middle half across, on a stored picture's unit: no base matrix in front.
    const float crop[8] = {0.25f, 0, 0.75f, 0, 0.25f, 1, 0.75f, 1};
    const Mat3 m = zoom->textureMatrixFor(crop, MosaicZoomEffect::tileUnit);
    // The third component is 1 so that the matrix's shift applies. The unit square's corner (1, 0)
    // then lands on the crop's right edge at 0.75.
    const Vec3 corner = mat3MultiplyVec3(m, {1, 0, 1});
    EXPECT_FLOAT_EQ(corner[0], 0.75f);
    // Progress runs from exactly 0 to exactly 1, so the zoom starts and ends without a jump.
    EXPECT_FLOAT_EQ(MosaicZoomEffect::progressAt(0), 0);
    EXPECT_FLOAT_EQ(MosaicZoomEffect::progressAt(10), 1);
}

} // namespace
