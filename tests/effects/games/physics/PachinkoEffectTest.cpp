#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "effects/games/physics/PachinkoEffect.h"
#include "engine/render/Numeric.h"
#include "tests/support/GameDriver.h"

namespace {

using Board = PachinkoEffect;

class PachinkoEffectTest : public GameTest {
protected:
    // A board as a seed deals it, one frame drawn so that touches map.
    GameDriver board(bool fullScreen = true, unsigned seed = 7) {
        randomSeed(seed);
        GameDriver game = play<PachinkoEffect>(landscape, fullScreen);
        game.frames(1);
        return game;
    }

    static platform::Point effectPointOf(GameDriver& game, b2Vec2 world) {
        const float unit = game.as<Board>().worldUnitsPerEffectUnit();
        return {world.x / unit, world.y / unit};
    }

    // The view fraction of a ball's centre.
    static platform::Point ballFraction(GameDriver& game, int ball) {
        return game.fractionOf(effectPointOf(game, game.as<Board>().ballPositions()[std::size_t(ball)]));
    }
};

// Ten seconds of play: every ball stays between the walls, none falls far below the board, and the
// balls that fall out come back in at the top.
TEST_F(PachinkoEffectTest, BallsStayBetweenTheWallsAndComeBackAtTheTop) {
    GameDriver game = board();
    std::vector<b2Vec2> last = game.as<Board>().ballPositions();
    int reentries = 0;
    for (int frame = 0; frame < 600; ++frame) {
        game.frames(1);
        const std::vector<b2Vec2> now = game.as<Board>().ballPositions();
        for (std::size_t i = 0; i < now.size(); ++i) {
            // Balls pressed against a wall by the others sink into it a little.
            EXPECT_LE(std::abs(now[i].x), Board::rightX - Board::ballRadius + 0.1f) << "ball " << i;
            EXPECT_GT(now[i].y, -Board::topY - 2 * Board::ballRadius) << "ball " << i;
            if (now[i].y - last[i].y > Board::topY) {
                ++reentries;
                EXPECT_NEAR(now[i].y, Board::topY + Board::ballRadius, 0.5f);
            }
        }
        last = now;
    }
    EXPECT_GE(reentries, Board::ballCount);
}

// Gravity is straight down in a menu cell whatever the device says, and full screen until the
// accelerometer sends a reading; then it follows the reading, and leaving full screen puts it back.
TEST_F(PachinkoEffectTest, GravityFollowsTheTiltOnlyFullScreen) {
    GameDriver cell = board(false);
    cell.as<Board>().accelerometer(0.5f, 0.5f);
    cell.frames(2);
    EXPECT_EQ(cell.as<Board>().gravity(), b2Vec2(0, -10)) << "a menu cell";

    GameDriver game = board(true);
    game.frames(2);
    EXPECT_EQ(game.as<Board>().gravity(), b2Vec2(0, -10)) << "full screen with no sensor";
    game.as<Board>().accelerometer(0.3f, -0.6f);
    game.frames(1);
    EXPECT_NEAR(game.as<Board>().gravity().x, 3, 1e-5f);
    EXPECT_NEAR(game.as<Board>().gravity().y, -6, 1e-5f);
    game.effect().setFullScreen(false);
    game.frames(1);
    EXPECT_EQ(game.as<Board>().gravity(), b2Vec2(0, -10)) << "back in the menu";
}

// Upside down the balls rise out at the top and stay out: only a ball below the bottom comes back.
TEST_F(PachinkoEffectTest, UpsideDownTheBallsLeaveAtTheTopUnrecycled) {
    GameDriver game = board();
    game.as<Board>().accelerometer(0, 1);
    float lowest = 1e9f;
    for (int frame = 0; frame < 240; ++frame) {
        game.frames(1);
        for (const b2Vec2& p : game.as<Board>().ballPositions()) lowest = std::min(lowest, p.y);
    }
    // A ball may come to rest under a pin.
    int out = 0;
    for (const b2Vec2& p : game.as<Board>().ballPositions()) out += p.y > Board::topY + Board::ballRadius;
    EXPECT_GE(out, Board::ballCount / 2);
    EXPECT_GT(lowest, -Board::topY - Board::ballRadius) << "no ball fell out, so none came back";
}

// However long a frame, the board moves on by at most the longest step.
TEST_F(PachinkoEffectTest, ALongFrameStepsTheLongestStep) {
    GameDriver capped = board();
    capped.frame(0.5f);
    GameDriver exact = board();
    exact.frame(Board::longestStep);
    const auto a = capped.as<Board>().ballPositions(), b = exact.as<Board>().ballPositions();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
    }
}

// A touch where no ball is picks none up, and the drag after it moves nothing: the board plays on
// as if untouched.
TEST_F(PachinkoEffectTest, ATouchOnNoBallDragsNothing) {
    constexpr int frames = 60;
    GameDriver untouched = board();
    untouched.frames(frames);
    GameDriver touched = board();
    // Beyond the walls no ball can be.
    const platform::Point outside = touched.fractionOf(effectPointOf(touched, {Board::rightX + 2, 0}));
    touched.press(outside);
    EXPECT_EQ(touched.as<Board>().draggedBall(), -1);
    for (int frame = 0; frame < frames; ++frame) {
        touched.moveTo({outside.x - 0.4f * float(frame) / frames, outside.y});
        touched.frames(1);
    }
    touched.release();
    const auto a = untouched.as<Board>().ballPositions(), b = touched.as<Board>().ballPositions();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << "ball " << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << "ball " << i;
    }
}

// A ball tapped where it is drawn is picked up and held still, follows the drag, and falls once let
// go; let go on a pin it is pushed off it.
TEST_F(PachinkoEffectTest, ADraggedBallIsHeldCarriedAndLetFall) {
    GameDriver game = board();
    Board& pins = game.as<Board>();
    game.press(ballFraction(game, 3));
    const int held = pins.draggedBall();
    ASSERT_GE(held, 0);
    const b2Vec2 pickedAt = pins.ballPositions()[std::size_t(held)];
    game.run(0.5f);
    EXPECT_EQ(pins.ballPositions()[std::size_t(held)], pickedAt) << "a held ball keeps still";

    const b2Vec2 pin = pins.pins()[6];
    game.moveTo(game.fractionOf(effectPointOf(game, pin)));
    game.frames(1);
    const b2Vec2 carried = pins.ballPositions()[std::size_t(held)];
    EXPECT_NEAR(carried.x, pin.x, 0.05f);
    EXPECT_NEAR(carried.y, pin.y, 0.05f);

    game.release();
    EXPECT_EQ(pins.draggedBall(), -1);
    game.run(0.3f);
    const b2Vec2 fallen = pins.ballPositions()[std::size_t(held)];
    EXPECT_LT(fallen.y, carried.y - 0.1f) << "it falls";
    EXPECT_GT((fallen - pin).Length(), Board::ballRadius + Board::pinRadius - 0.02f) << "off the pin";
}

// The balls are drawn where the board has them: lit at each centre, dark far from every ball.
TEST_F(PachinkoEffectTest, BallsAreDrawnWhereTheBoardHasThem) {
    GameDriver game = play<PachinkoEffect>({320, 200}, true);
    game.run(0.5f);
    Board& pins = game.as<Board>();
    const auto lit = [](Rgba p) { return p.a > 0 && (p.r > 8 || p.g > 8 || p.b > 8); };
    const DrawnFrame frame = game.lastFrame();
    const auto balls = pins.ballPositions();
    for (const b2Vec2& ball : balls) {
        if (std::abs(ball.y) > Board::topY) continue;
        EXPECT_TRUE(lit(frame.pixelAt(effectPointOf(game, ball)))) << ball.x << "," << ball.y;
    }
    int darkPoints = 0;
    for (float x = -4; x <= 4; x += 0.5f)
        for (float y = -7; y <= 7; y += 0.5f) {
            bool nearBall = false;
            for (const b2Vec2& ball : balls) nearBall |= (ball - b2Vec2(x, y)).Length() < 1.3f;
            for (const b2Vec2& pin : pins.pins()) nearBall |= (pin - b2Vec2(x, y)).Length() < 0.3f;
            if (nearBall) continue;
            EXPECT_FALSE(lit(frame.pixelAt(effectPointOf(game, {x, y})))) << x << "," << y;
            ++darkPoints;
        }
    EXPECT_GT(darkPoints, 20);
}

} // namespace
