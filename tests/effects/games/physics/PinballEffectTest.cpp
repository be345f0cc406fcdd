#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <map>

#include "effects/games/physics/Launcher.h"
#include "effects/games/physics/PinballEffect.h"
#include "tests/support/GameDriver.h"

namespace {

class PinballEffectTest : public GameTest {
protected:
    GameDriver table() {
        GameDriver game = play<PinballEffect>(landscape);
        game.frames(2);
        return game;
    }
    static PinballEffect& pinball(GameDriver& game) { return game.as<PinballEffect>(); }
    static platform::Point plungerZone(GameDriver& game) {
        return {0.95f * game.lastFrame().maxX, -0.5f};
    }
    // Pulls the plunger with `pulls` touch events of one held touch, holds it a few frames and lets go.
    static void pullAndLetGo(GameDriver& game, int pulls) {
        for (int i = 0; i < pulls; ++i) game.effect().tapAtPoint(plungerZone(game));
        game.frames(3);
        game.effect().dragDoneWithDx(0, 0);
    }
    // The highest the ball flies (least y, the table's y grows downwards) over `seconds`.
    static float highestBall(GameDriver& game, float seconds) {
        float highest = 1e9f;
        for (float t = 0; t < seconds; t += game.step) {
            game.frames(1);
            if (const b2Body* ball = pinball(game).ball()) highest = std::min(highest, ball->GetPosition().y);
        }
        return highest;
    }
};

// One notch of pull and a release launch nothing; two notches throw the ball up the lane.
TEST_F(PinballEffectTest, OnePullDoesNotLaunchTwoDo) {
    GameDriver once = table();
    pullAndLetGo(once, 1);
    EXPECT_FALSE(pinball(once).launcher().goingBack());
    EXPECT_FLOAT_EQ(pinball(once).launcher().shift(), 0);
    EXPECT_NEAR(highestBall(once, 1), PinballEffect::restingBall.y, 0.1f);
    EXPECT_NE(pinball(once).launcher().joint(), nullptr) << "still held";

    GameDriver twice = table();
    pullAndLetGo(twice, 2);
    EXPECT_TRUE(pinball(twice).launcher().goingBack());
    EXPECT_LT(highestBall(twice, 1), PinballEffect::restingBall.y - 2);
    EXPECT_EQ(pinball(twice).launcher().joint(), nullptr) << "let go at the top of the spring";
    EXPECT_FALSE(pinball(twice).launcher().goingBack());
}

// The flippers rest and kick within 30 degrees either way; a tap on a side kicks that side's.
TEST_F(PinballEffectTest, FlippersKickWithinTheirLimit) {
    GameDriver game = table();
    const float limit = PinballEffect::flipperLimit + 0.01f;
    game.run(0.5f);
    const float restingLeft = pinball(game).flipper(0).GetAngle();
    const float restingRight = pinball(game).flipper(1).GetAngle();
    EXPECT_NEAR(restingLeft, PinballEffect::flipperLimit, 0.01f) << "gravity holds the left tip down";
    EXPECT_NEAR(restingRight, -PinballEffect::flipperLimit, 0.01f);
    game.effect().tapAtPoint({-0.5f, 0});
    float leftMost = restingLeft;
    for (int frame = 0; frame < 20; ++frame) {
        game.frames(1);
        for (int side : {0, 1}) EXPECT_LE(std::abs(pinball(game).flipper(side).GetAngle()), limit);
        leftMost = std::min(leftMost, pinball(game).flipper(0).GetAngle());
    }
    EXPECT_NEAR(leftMost, -PinballEffect::flipperLimit, 0.01f) << "the left flipper swung up";
    EXPECT_NEAR(pinball(game).flipper(1).GetAngle(), restingRight, 0.01f) << "the right one stayed";
}

// A ball lost at the bottom comes back on the plunger at once, held; while the plunger springs
// back it comes only once the plunger is home. A ball lost while held takes its joint with it.
TEST_F(PinballEffectTest, ALostBallComesBackUnlessThePlungerReturns) {
    GameDriver game = table();
    // Moved out at the bottom, and found lost by a step that simulates no time.
    const auto lose = [&] {
        pinball(game).ball()->SetTransform({20, 59.5f}, 0);
        pinball(game).step(0);
    };
    lose();
    ASSERT_NE(pinball(game).ball(), nullptr);
    EXPECT_NEAR(pinball(game).ball()->GetPosition().y, PinballEffect::restingBall.y, 0.1f);
    EXPECT_NE(pinball(game).launcher().joint(), nullptr);
    EXPECT_NE(game.effect().stateDescription().find("lost=1"), std::string::npos);

    pullAndLetGo(game, 4);
    ASSERT_TRUE(pinball(game).launcher().goingBack());
    lose();
    EXPECT_EQ(pinball(game).ball(), nullptr) << "not while the plunger returns";
    for (int frame = 0; frame < 120 && !pinball(game).ball(); ++frame) game.frames(1);
    ASSERT_NE(pinball(game).ball(), nullptr);
    EXPECT_FALSE(pinball(game).launcher().goingBack());
    EXPECT_NE(pinball(game).launcher().joint(), nullptr);
}

// Every piece is made whole: Box2D keeps every given corner of the polygons (the convex hull drops
// none), and every body is in the world.
TEST_F(PinballEffectTest, EveryPieceIsMadeWhole) {
    GameDriver game = table();
    std::map<int, int> polygonsBySize;
    int circles = 0, bodies = 0;
    for (b2Body* body = pinball(game).world().GetBodyList(); body; body = body->GetNext()) {
        ++bodies;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetShape()->GetType() == b2Shape::e_polygon)
                ++polygonsBySize[static_cast<const b2PolygonShape*>(f->GetShape())->m_count];
            else if (f->GetShape()->GetType() == b2Shape::e_circle)
                ++circles;
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.85f);
        }
    }
    // Five boxes, the plunger, the two slopes, the left block and the two flipper blades; four
    // triangles; the right block.
    EXPECT_EQ(polygonsBySize, (std::map<int, int>{{3, 4}, {4, 11}, {5, 1}}));
    // Three bumpers, two flipper hubs, their two pivots and the ball.
    EXPECT_EQ(circles, 8);
    EXPECT_EQ(bodies, 5 + 8 + 3 + 1 + 4 + 1);
}

// Every piece is filled with the picture: inside a box and inside a four-cornered slope the table
// is lit all over, not only along one diagonal half.
TEST_F(PinballEffectTest, PiecesAreFilledWithThePicture) {
    GameDriver game = play<PinballEffect>({400, 600});
    game.frames(1);
    const DrawnFrame frame = game.lastFrame();
    auto& table = pinball(game);
    const auto lit = [&](b2Vec2 p) {
        const Rgba c = frame.pixelAt(table.getPoint(p));
        return c.a > 0 && (c.r > 8 || c.g > 8 || c.b > 8);
    };
    // The top wall (a box 40 x 2 round (20, 0)), near each of its corners inside the view.
    for (const b2Vec2 p : {b2Vec2{2, 0.5f}, {38, 0.5f}, {20, 0.8f}}) EXPECT_TRUE(lit(p)) << p.x << "," << p.y;
    // The left side block, near each of its four corners.
    for (const b2Vec2 p : {b2Vec2{1.5f, 18.5f}, {6.5f, 22.5f}, {6.5f, 26.8f}, {1.5f, 31}})
        EXPECT_TRUE(lit(p)) << p.x << "," << p.y;
    // The right side block's five corners.
    for (const b2Vec2 p : {b2Vec2{35.5f, 13}, {35.5f, 29}, {30.5f, 29}, {28.5f, 27.3f}, {28.5f, 25}})
        EXPECT_TRUE(lit(p)) << p.x << "," << p.y;
    // Open table between the pieces.
    EXPECT_FALSE(lit({20, 40}));
}

} // namespace
