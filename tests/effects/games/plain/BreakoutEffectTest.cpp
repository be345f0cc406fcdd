#include <gtest/gtest.h>

#include <vector>

#include "effects/games/plain/BreakoutEffect.h"
#include "tests/support/GameDriver.h"

namespace {

using breakout::Ball;

struct BounceCase {
    const char* name;
    float left, right, bottom, top;
    float vx, vy;
    bool contact;
    float expectedVx, expectedVy;
};

// The ball of radius 0.1 at the origin against rectangles round it.
TEST(BounceBallOffRect, TurnsTheSpeedOfTheSideMet) {
    const std::vector<BounceCase> cases = {
        {"beyond the ball's square", 0.2f, 0.5f, -0.5f, 0.5f, 1, 1, false, 1, 1},
        {"below, ball falling", -0.5f, 0.5f, -0.5f, -0.05f, 1, -1, true, 1, 1},
        {"below, ball rising: no turn", -0.5f, 0.5f, -0.5f, -0.05f, 1, 1, true, 1, 1},
        {"above, ball rising", -0.5f, 0.5f, 0.05f, 0.5f, 1, 1, true, 1, -1},
        {"to the right, ball moving right", 0.05f, 0.5f, -0.01f, 0.01f, 1, 0, true, -1, 0},
        {"to the left, ball moving right: no turn", -0.5f, -0.05f, -0.01f, 0.01f, 1, 0, true, 1, 0},
        {"touching at the square's corner", 0.1f, 0.5f, 0.1f, 0.5f, -1, 1, true, -1, -1},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ball ball;
        ball.vx = c.vx;
        ball.vy = c.vy;
        EXPECT_EQ(bounceBallOffRect(ball, c.left, c.right, c.bottom, c.top), c.contact);
        EXPECT_EQ(ball.vx, c.expectedVx);
        EXPECT_EQ(ball.vy, c.expectedVy);
    }
}

class BreakoutEffectTest : public GameTest {};

TEST_F(BreakoutEffectTest, DotsBeyondTheFiveHundredSlotsAreDropped) {
    GameDriver game = play<BreakoutEffect>(landscape);
    game.frames(1);
    auto& breakout = game.as<BreakoutEffect>();
    const platform::Rect rect = platform::Rect::make(0, 0, 0.1f, 0.1f);
    for (int brick = 0; brick < 6; ++brick) breakout.addBrokenPiece(rect, rect, 0, 0);
    EXPECT_EQ(breakout.activeDots(), BreakoutEffect::particleSlots);
    game.run(2);
    EXPECT_EQ(breakout.activeDots(), 0) << "every dot lives at most 1.9 s";
}

// The ball comes down on the last brick, in the wall's top right corner: the ball's cell lies above
// the wall, and the block of cells round it reaches past the top row.
TEST_F(BreakoutEffectTest, TheLastBrickBrokenRebuildsTheWall) {
    GameDriver game = play<BreakoutEffect>(landscape);
    game.run(3);
    auto& breakout = game.as<BreakoutEffect>();
    ASSERT_EQ(breakout.wallBottom(), 0) << "the wall has slid down to the middle";
    for (int c = 0; c < BreakoutEffect::columns; ++c)
        for (int r = 0; r < BreakoutEffect::rows; ++r) breakout.setBrick(c, r, c == 11 && r == 5);
    const float maxX = game.lastFrame().maxX;
    Ball& ball = breakout.ball();
    ball.visible = true;
    ball.x = maxX - ball.r;
    ball.y = 2 * game.lastFrame().maxY / 3 + 0.12f;
    ball.vx = 0;
    ball.vy = -1;
    for (int frame = 0; frame < 30 && breakout.bricksStanding() == 1; ++frame) game.frames(1);
    EXPECT_EQ(breakout.bricksStanding(), BreakoutEffect::columns * BreakoutEffect::rows);
    EXPECT_FALSE(breakout.ball().visible);
    EXPECT_EQ(breakout.activeDots(), BreakoutEffect::dotsPerBrick);
    EXPECT_GT(breakout.wallBottom(), 0.9f * game.lastFrame().maxY) << "the new wall starts at the top";
    game.run(2.1f);
    EXPECT_TRUE(breakout.ball().visible) << "the next ball comes 2 s later";
}

// Each picture's 4 x 6 bricks show the picture as the view shows it, squeezed into a third of the
// width and the wall's height; row 0 keeps red and green, so the coordinate picture reads true.
TEST_F(BreakoutEffectTest, ABrickShowsItsWindowOfThePicture) {
    GameDriver game = play<BreakoutEffect>(landscape);
    game.run(3);
    auto& breakout = game.as<BreakoutEffect>();
    const DrawnFrame frame = game.lastFrame();
    for (const int column : {1, 6, 10}) {
        SCOPED_TRACE(column);
        const platform::Rect brick = breakout.brickRect(column, 0, 0);
        const auto expected = [&](platform::Point p) -> std::optional<platform::Point> {
            const float a = (p.x - brick.minX()) / brick.width(), b = (p.y - brick.minY()) / brick.height();
            if (a < 0.15f || a > 0.85f || b < 0.15f || b > 0.85f) return std::nullopt;
            return platform::Point{(float(column % 4) + a) / 4, b / 6};
        };
        EXPECT_TRUE(frame.showsEverywhere(expected, 0.03f));
    }
}

} // namespace
