/*
 * Checks effects that repeat or cut up the picture, partly through their static functions and
 * partly through drawn frames. The static functions are called with plain numbers to test gliding,
 * stage changes, band geometry and wedge transparency without drawing. The frame tests give the
 * picture point expected at each view point, or nothing where a copy's edge is too close to
 * decide. Effects are moved by the same touch calls throughout: tap, pinch and the end of a drag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "effects/shape/tiles/AsteroidsEffect.h"
#include "effects/shape/tiles/CheckerboardEffect.h"
#include "effects/shape/tiles/DiagonalSplitEffect.h"
#include "effects/shape/tiles/IllusionEffect.h"
#include "effects/shape/tiles/MultiWallEffect.h"
#include "effects/shape/tiles/SubdivisionEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The picture walls and split views: the wall's glide and zoom, the subdivision's stages, the
// bands' geometry, and what the walls, the checkerboard and the illusion show.

namespace {

using platform::Point;

float fractOf(float v) { return v - std::floor(v); }
// True close to a whole number, where fractOf jumps from 1 back to 0 and a pixel may already show
// the next copy. With the default margin 1.97 counts as near, and 1.9 does not.
bool nearJump(float v, float margin = 0.06f) {
    const float f = fractOf(v);
    return f < margin || f > 1 - margin;
}

class MultiWallTest : public WarpTest {};

TEST_F(MultiWallTest, APinchStopsAtTwoAndAHundredCopies) {
    auto wall = make<MultiWallEffect>(landscape);
    EXPECT_FLOAT_EQ(wall->zoom(), 4);
    // A positive pinch enlarges the images and so lowers the number of copies; a negative one
    // raises it.
    wall->rotateBy(0, 10);
    EXPECT_FLOAT_EQ(wall->zoom(), MultiWallEffect::minZoom);
    wall->rotateBy(0, -10);
    EXPECT_FLOAT_EQ(wall->zoom(), MultiWallEffect::maxZoom);
    EXPECT_EQ(wall->directions(), "Swipe to move images.  Pinch to adjust image sizes.");
}

TEST_F(MultiWallTest, AFlingKeepsItGlidingOncePerFrameWrappedWithTheOffsetsSign) {
    // The step is added first and the remainder taken after: -3.5 - 1 = -4.5, and its remainder by
    // 4 is -0.5. A remainder that is always positive would give 3.5 here.
    EXPECT_FLOAT_EQ(MultiWallEffect::glide(-3.5f, -1, 1, 4), -0.5f);
    EXPECT_FLOAT_EQ(MultiWallEffect::glide(3.5f, 1, 1, 4), 0.5f);
    auto wall = make<MultiWallEffect>(landscape);
    wall->tapAtPoint({0.4f, -0.2f});
    // The offset is the touch point halved with its sign turned: 0.4 becomes -0.2, and -0.2
    // becomes 0.1.
    EXPECT_FLOAT_EQ(wall->offset().x, -0.2f);
    EXPECT_FLOAT_EQ(wall->offset().y, 0.1f);
    wall->dragDoneWithDx(1, 0);
    wall->advanceTime(1, 1);
    wall->advanceTime(1, 1);  // the same frame again: no step
    // The fling speed is halved and turned like the touch point, so a speed of 1 moves the wall by
    // -0.5 per unit of time: -0.2 becomes -0.7, then -1.2 with the next frame number.
    EXPECT_FLOAT_EQ(wall->offset().x, -0.7f);
    wall->advanceTime(1, 2);
    EXPECT_FLOAT_EQ(wall->offset().x, -1.2f);
}

TEST_F(MultiWallTest, TheWallsShowTheWholePictureZoomTimesPerAxis) {
    auto wall = make<MultiWallEffect>(landscape);
    auto asteroids = make<AsteroidsEffect>(landscape);
    // The casts give both pointers one type, which the braced list needs.
    for (Effect* effect : {static_cast<Effect*>(wall.get()), static_cast<Effect*>(asteroids.get())}) {
        const DrawnFrame frame = draw(*effect);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            if (nearJump(4 * q.x) || nearJump(4 * q.y)) return std::nullopt;
            // Four copies per axis: at q.x = 0.3 the wall is 1.2 copies in and shows the picture
            // at 0.2.
            return Point{fractOf(4 * q.x), fractOf(4 * q.y)};
        })) << effect->className();
    }
}

class SubdivisionTest : public WarpTest {};

TEST_F(SubdivisionTest, EachStageDoublesTheTilingsAndSixteenStartsOverAtOne) {
    SubdivisionEffect::Scales scale{1, 2, 4, 8};
    float t0 = 0;
    // A stage has to last longer than 2, so exactly 2 changes nothing. When it does advance, the
    // call rewrites scale and sets t0 to the given time, from which the next stage is measured.
    EXPECT_FALSE(SubdivisionEffect::advanceStage(scale, t0, 2));
    EXPECT_EQ(SubdivisionEffect::copiesAt(scale, 0), (SubdivisionEffect::Scales{1, 2, 4, 8}));
    // The second argument is the progress through the stage: 0 gives the current counts and 1
    // those the next stage starts with, so the picture does not jump at the change.
    EXPECT_EQ(SubdivisionEffect::copiesAt(scale, 1), (SubdivisionEffect::Scales{2, 4, 8, 16}));
    ASSERT_TRUE(SubdivisionEffect::advanceStage(scale, t0, 2.1f));
    EXPECT_EQ(scale, (SubdivisionEffect::Scales{2, 4, 8, 16}));
    EXPECT_FLOAT_EQ(t0, 2.1f);
    // Through the next stage the top right shrinks from sixteen to one, the others double.
    EXPECT_EQ(SubdivisionEffect::copiesAt(scale, 0), (SubdivisionEffect::Scales{2, 4, 8, 16}));
    EXPECT_EQ(SubdivisionEffect::copiesAt(scale, 1), (SubdivisionEffect::Scales{4, 8, 16, 1}));
    // Measured from the new t0, 4.2 is 2.1 into the stage; without that reset the stages would
    // change at every call from here on.
    ASSERT_TRUE(SubdivisionEffect::advanceStage(scale, t0, 4.2f));
    EXPECT_EQ(scale, (SubdivisionEffect::Scales{4, 8, 16, 1}));
}

TEST_F(SubdivisionTest, EveryQuarterTilesTheWholePicture) {
    auto subdivision = make<SubdivisionEffect>(landscape);
    const DrawnFrame frame = draw(*subdivision);
    const float copies[4] = {1, 2, 4, 8};
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        // Columns add 1 and rows add 2 to the index. The point (0.7, 0.2) has index 1 and so 2
        // copies; its place in the quarter is (0.4, 0.4), and the picture shows there at (0.8,
        // 0.8).
        const float f = copies[(q.x < 0.5f ? 0 : 1) + (q.y < 0.5f ? 0 : 2)];
        // The quarter's own coordinate, 0 … 1 across it.
        const Point l{fractOf(2 * q.x), fractOf(2 * q.y)};
        // The first two checks skip the borders between copies, the last two those between the
        // quarters.
        if (nearJump(f * l.x) || nearJump(f * l.y) || nearJump(2 * q.x) || nearJump(2 * q.y)) return std::nullopt;
        return Point{fractOf(f * l.x), fractOf(f * l.y)};
    }));
}

class CheckerboardTest : public WarpTest {};

TEST_F(CheckerboardTest, TwoQuartersShowTheWholePictureUprightAndTwoAreLeftClear) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto checkerboard = make<CheckerboardEffect>(condition.size);
        const DrawnFrame frame = drawUnder(*checkerboard, condition);
        // True in the two quarters where x and y have opposite signs, the ones that stay clear.
        const auto offDiagonal = [](Point p) { return (p.x < 0) != (p.y < 0); };
        // A strip of 0.05 along both axes is left out, because pixels there may touch a drawn
        // quarter.
        EXPECT_TRUE(frame.clearWhere([&](Point p) { return offDiagonal(p) && std::fabs(p.x) > 0.05f && std::fabs(p.y) > 0.05f; }));
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            if (offDiagonal(p) || nearJump(pictureCoordinateOf(p, frame.maxX, frame.maxY).x * 2) ||
                nearJump(pictureCoordinateOf(p, frame.maxX, frame.maxY).y * 2))
                return std::nullopt;
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            return Point{fractOf(2 * q.x), fractOf(2 * q.y)};
        }));
    }
}

class DiagonalSplitTest : public WarpTest {};

// v holds three corners as x, y pairs. The point is inside when it lies on the same side of all
// three edges, whichever way round the corners run. A point exactly on an edge counts as inside,
// so it would be counted for both triangles that share the edge.
bool inTriangle(Point p, const float* v) {
    const auto side = [&](int a, int b) {
        return (v[2 * b] - v[2 * a]) * (p.y - v[2 * a + 1]) - (v[2 * b + 1] - v[2 * a + 1]) * (p.x - v[2 * a]);
    };
    const float d1 = side(0, 1), d2 = side(1, 2), d3 = side(2, 0);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

TEST_F(DiagonalSplitTest, TheBandsCoverTheViewOnceEachShowingThePictureAtTheViewsAspect) {
    struct Case {
        float maxX, maxY;
    };
    for (const Case& c : {Case{1.5f, 1}, Case{1, 1.5f}, Case{1.78f, 1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.maxX << " x " << c.maxY);
        const float aspect = c.maxX / c.maxY;
        const auto bands = DiagonalSplitEffect::bands(c.maxX, c.maxY, aspect);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // The samples run from about -0.98 to 0.97 of each half extent. The unequal
                // fractions 0.37 and 0.61 keep them off both diagonals of the view, where a shared
                // edge would be counted twice.
                const Point p{(x + 0.37f) / 20 * c.maxX - c.maxX, (y + 0.61f) / 20 * c.maxY - c.maxY};
                int covering = 0;
                for (int tri = 0; tri < 2 * DiagonalSplitEffect::bandCount; ++tri)
                    covering += inTriangle(p, bands.positions.data() + 6 * tri) ? 1 : 0;
                // 0 would be a gap between the bands and 2 an overlap.
                EXPECT_EQ(covering, 1) << p.x << ", " << p.y;
            }
        for (int band = 0; band < DiagonalSplitEffect::bandCount; ++band) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
            for (int i = 0; i < 6; ++i) {
                // Each band has six vertices of two floats: vertex 2 of band 1 starts at 2 * (6 +
                // 2) = 16.
                const std::size_t k = static_cast<std::size_t>(2 * (6 * band + i));
                x0 = std::min(x0, bands.positions[k]), x1 = std::max(x1, bands.positions[k]);
                y0 = std::min(y0, bands.positions[k + 1]), y1 = std::max(y1, bands.positions[k + 1]);
                u0 = std::min(u0, bands.tcoords[k]), u1 = std::max(u1, bands.tcoords[k]);
                v0 = std::min(v0, bands.tcoords[k + 1]), v1 = std::max(v1, bands.tcoords[k + 1]);
            }
            // The box shows a crop of the picture, full along one axis, at the view's aspect.
            EXPECT_NEAR(std::max(u1 - u0, v1 - v0), 1, 1e-4) << "band " << band;
            // Compares the view length per unit of picture along both axes. A box 1.5 wide and 1
            // high that shows the whole picture gives 1.5, the view's aspect.
            EXPECT_NEAR(((x1 - x0) / (u1 - u0)) / ((y1 - y0) / (v1 - v0)), aspect, 1e-3) << "band " << band;
        }
    }
}

class IllusionTest : public WarpTest {};

TEST_F(IllusionTest, TheApexShowsThePlainPictureAndTheWedgesThePicturePushedOut) {
    for (int variant = 0; variant < 3; ++variant) {
        auto illusion = make<IllusionEffect>(landscape, 20, variant);
        illusion->tapAtPoint({0.2f, -0.1f});
        const DrawnFrame frame = draw(*illusion, 0.3f);
        EXPECT_TRUE(frame.showsEverywhere(
            [&](Point p) -> std::optional<Point> {
                // Looks only within 0.1 of the tapped point, which is the apex; further out the
                // wedges cover the plain picture.
                if (std::hypot(p.x - 0.2f, p.y + 0.1f) > 0.1f) return std::nullopt;
                return pictureCoordinateOf(p, frame.maxX, frame.maxY);
            },
            0.04f))
            << "type " << variant;
        EXPECT_TRUE(frame.drawnEverywhere());
    }
    // Every wedge is transparent at the apex; type 2 blanks every fourth wedge in turn.
    const auto w = IllusionEffect::wedges({0, 0}, 0, 8, 2, 0.2f, 1.5f, 1);
    // Eight wedges of three corners each; the loop below indexes up to 23, so a wrong size ends
    // the test first.
    ASSERT_EQ(w.alphas.size(), 24u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w.alphas[static_cast<std::size_t>(3 * i)], 0);
        // In type 2 the outer corner has alpha 0 for wedges 1 and 5 and alpha 1 for the other six.
        EXPECT_EQ(w.alphas[static_cast<std::size_t>(3 * i + 1)], i % 4 == 1 ? 0 : 1) << i;
    }
}

} // namespace
