/*
 * Drives the scenes by taps, drags and timed draws, then reads back the stream's phase, the
 * rotation matrix and the balls' state. Ball physics is also tested apart from a scene: stepBalls
 * gets an array, a time step and a callback for balls that need a new start, and the callbacks
 * here fail, do nothing or count, depending on what the test expects. The last test goes through
 * HoleEffect itself, where balls are replaced during a draw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/shape/objects/ColumnEffect.h"
#include "effects/shape/objects/HBall.h"
#include "effects/shape/objects/HoleEffect.h"
#include "effects/shape/objects/RingStrips.h"
#include "engine/render/Numeric.h"
#include "tests/support/WarpFixture.h"

// The column and hole scenes: the stream under the finger, turning about the vertical axis only,
// the meshes' detail, and the balls' physics.

namespace {

float horizontal(const Vec3& p) { return std::hypot(p[0], p[2]); }

class ColumnAndHoleTest : public WarpTest {};

TEST_F(ColumnAndHoleTest, AVerticalDragHoldsTheStreamAndAFlickSetsItFlowing) {
    auto column = make<ColumnEffect>(landscape);
    EXPECT_EQ(column->stream().speed(), 0.5f);
    tap(*column, {0, 0.2f});
    // The phase takes the finger's height itself, 0.7, rather than the 0.5 it travelled since the
    // tap.
    column->dragToPoint({0, 0.7f});
    EXPECT_EQ(column->stream().phase(), 0.7f);
    EXPECT_EQ(column->stream().speed(), 0);
    // Lifting without movement leaves it still; a flick restarts it at the flick's speed.
    column->dragDoneWithDx(0, 0);
    draw(*column, 1);
    EXPECT_EQ(column->stream().phase(), 0.7f);
    tap(*column, {0, 0});
    column->dragDoneWithDx(0, 1.5f);
    // The tap at height 0 put the phase at 0, and a speed of 1.5 over a time step of 2 makes 3.
    draw(*column, 2);
    EXPECT_FLOAT_EQ(column->stream().phase(), 3);
    // Sideways the scene turns about its axis only, never tilting.
    tap(*column, {0, 0});
    column->dragToPoint({0.5f, 0.9f});
    const Mat4 turned = column->rotationMatrix();
    const Mat4 expected = mat4MakeYRotation(0.5f);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(turned[i], expected[i], 1e-5f);
}

TEST_F(ColumnAndHoleTest, MenuCellsDrawSixteenSegmentsAndOneRingFullScreenTwoHundredFiftySixAndEight) {
    const StreamMeshDetail cell = StreamMeshDetail::forFullScreen(false);
    const StreamMeshDetail full = StreamMeshDetail::forFullScreen(true);
    EXPECT_EQ(cell.rings, 1);
    EXPECT_EQ(full.rings, 8);
    // A strip has two vertices at each segment boundary, with the first boundary repeated at the
    // end: 2 * (16 + 1) = 34, and 2 * (256 + 1) = 514 for the full screen.
    EXPECT_EQ(cell.stripVertices(), 34);
    EXPECT_EQ(full.stripVertices(), 514);
    const RingStrip ring = annulusRing(full.segments, -0.5f, 1, 1.625f, 0.5f, 6.0f / 256, 0, 0.25f);
    EXPECT_EQ(ring.count(), 514);
    // The strip closes on itself.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(ring.positions[k], ring.positions[ring.positions.size() - 6 + k], 1e-5f);
    // Both scenes draw at both sizes, the hole with its balls.
    for (bool fullScreen : {true, false}) {
        auto hole = make<HoleEffect>(landscape, 0);
        resize(*hole, landscape, fullScreen);
        const DrawnFrame frame = draw(*hole, 0.1f);
        EXPECT_TRUE(frame.shownAt({0, -0.9f}).has_value());
    }
}

TEST_F(ColumnAndHoleTest, ABallBouncesOnTheFloorAndOffTheHolesWallWithNinetyPercent) {
    auto keep = [](HBall&) { FAIL() << "no ball leaves the scene here"; };
    HBall falling;
    falling.pos = {3, -0.15f, 0};
    falling.vel = {0, -1, 0};
    std::array<HBall, 1> one{falling};
    stepBalls(one, 0.1f, keep);
    // The step would carry the ball to -0.25, below its resting height of -0.2, so it is held
    // there. The speed is turned round first, from -1 to 0.9, and gravity takes 0.05 afterwards;
    // the other order would give 0.945.
    EXPECT_FLOAT_EQ(one[0].pos[1], 0.3f - 0.5f);
    EXPECT_NEAR(one[0].vel[1], 0.9f - 0.05f, 1e-5f);

    HBall inHole;
    inHole.pos = {0.6f, -2, 0};
    inHole.vel = {1, 0, 0};
    std::array<HBall, 1> two{inHole};
    // Moving 1 * 0.2 from 0.6 would reach 0.8, past the distance of 0.7 at which the ball meets
    // the wall.
    stepBalls(two, 0.2f, keep);
    EXPECT_NEAR(two[0].vel[0], -0.9f, 1e-6f);
    EXPECT_NEAR(horizontal(two[0].pos), 0.7f, 1e-5f);
}

TEST_F(ColumnAndHoleTest, CollidingBallsKeepTheirMomentumAndCoincidentOrStillBallsStayNumbers) {
    auto keep = [](HBall&) {};
    std::array<HBall, 2> pair{};
    pair[0].pos = {2, 0, 0};
    pair[0].vel = {-1, 0, 0};
    pair[1].pos = {1.5f, 0, 0};
    pair[1].vel = {0.5f, 0, 0};
    // Before the step the x velocities add up to -1 + 0.5 = -0.5, and the sum has to be the same
    // after it.
    stepBalls(pair, 0.01f, keep);
    // Equal masses head on: they exchange their speeds along the line between them.
    EXPECT_NEAR(pair[0].vel[0] + pair[1].vel[0], -0.5f, 1e-4f);
    EXPECT_GT(pair[0].vel[0], 0);
    EXPECT_LT(pair[1].vel[0], 0);

    int placed = 0;
    auto count = [&](HBall& b) {
        ++placed;
        b.pos = {3, 0, 0};
        b.vel = {0, 0, 0};
    };
    std::array<HBall, 2> together{};
    // Two balls at one point have no direction between them, and normalising that zero vector
    // would give NaN. This pair has one moving ball and the next has none, so there the velocities
    // offer no direction either.
    together[0].pos = together[1].pos = {2, 0, 2};
    together[1].vel = {0.4f, 0, 0};
    stepBalls(together, 0.01f, count);
    std::array<HBall, 2> still{};
    still[0].pos = still[1].pos = {2, 0, 2};
    stepBalls(still, 0.01f, count);
    for (const auto* balls : {&together, &still})
        for (const HBall& b : *balls)
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(std::isfinite(b.pos[k]));
                EXPECT_TRUE(std::isfinite(b.vel[k]));
                for (int e = 0; e < 16; ++e) EXPECT_TRUE(std::isfinite(b.matx[e]));
            }
    EXPECT_EQ(placed, 0);
    // A ball that is no longer a number is placed anew.
    std::array<HBall, 1> broken{};
    broken[0].pos = {NAN, 0, 0};
    stepBalls(broken, 0.01f, count);
    EXPECT_EQ(placed, 1);
}

TEST_F(ColumnAndHoleTest, BallsThatLeaveTheSceneComeBackAtTheirStart) {
    randomSeed(9);
    auto rolling = make<HoleEffect>(landscape, 0);
    auto shooting = make<HoleEffect>(landscape, 1);
    for (HBall& b : rolling->balls()) {
        EXPECT_NEAR(horizontal(b.pos), 3, 1e-4f);
        EXPECT_EQ(b.pos[1], 1);
        // Rolling towards the hole.
        EXPECT_LT(b.pos[0] * b.vel[0] + b.pos[2] * b.vel[2], 0);
    }
    for (HBall& b : shooting->balls()) {
        EXPECT_EQ(b.pos[1], -2);
        EXPECT_GE(b.vel[1], 1.5f);
    }
    // Off the rim and below the bottom.
    HBall& out = rolling->balls()[0];
    out.pos = {5.99f, -0.2f, 0};
    out.vel = {1, 0, 0};
    HBall& down = rolling->balls()[1];
    down.pos = {0, -9.99f, 0};
    down.vel = {0, -1, 0};
    draw(*rolling, 0.05f);
    EXPECT_NEAR(horizontal(out.pos), 3, 0.3f);
    EXPECT_NEAR(horizontal(down.pos), 3, 0.3f);
    EXPECT_GT(down.pos[1], 0);
}

} // namespace
