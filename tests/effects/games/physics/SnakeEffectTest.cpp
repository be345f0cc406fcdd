#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effects/games/physics/SnakeEffect.h"
#include "engine/render/Numeric.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

class SnakeEffectTest : public GameTest {
protected:
    // A game past its opening pause, its world built.
    GameDriver snakeGame(bool fullScreen = true, platform::Size size = landscape) {
        GameDriver game = play<SnakeEffect>(size, fullScreen);
        game.run(0.3f);
        return game;
    }

    static SnakeEffect& snake(GameDriver& game) { return game.as<SnakeEffect>(); }
    static float diameter(GameDriver& game) { return snake(game).sizes().diameter; }

    static float headingDegrees(GameDriver& game) {
        const b2Vec2 v = snake(game).headVelocity();
        return std::atan2(v.y, v.x) * 180 / pi;
    }

    // Frames until the snake dies or `seconds` pass; answers whether it died.
    static bool diesWithin(GameDriver& game, float seconds) {
        for (float t = 0; t < seconds; t += game.step) {
            game.frames(1);
            if (snake(game).dead()) return true;
        }
        return false;
    }
};

// The head turns toward the guide point by at most 72 degrees a frame, and not at all toward a
// point within one diameter of it.
TEST_F(SnakeEffectTest, TheHeadTurnsTowardTheGuideWithinTheLimit) {
    struct Case {
        const char* name;
        float targetDegrees, targetDistance; // seen from the head, heading along +x
        float expectedDegrees;
    };
    const Case cases[] = {
        {"ahead and a little up", 30, 0.5f, 30},  {"square to the left", 90, 0.5f, 72},
        {"a little right of behind", -179, 0.5f, -72}, {"a little left of behind", 179, 0.5f, 72},
        {"within one diameter", 90, 0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = snakeGame();
        const float d = diameter(game);
        snake(game).layOutSnake({{-d, 0}, {0, 0}}, {0, 0});
        const float a = c.targetDegrees * pi / 180;
        game.effect().tapAtPoint({c.targetDistance * std::cos(a), c.targetDistance * std::sin(a)});
        snake(game).guide();
        EXPECT_NEAR(headingDegrees(game), c.expectedDegrees, 0.01f);
    }
}

// The longer the snake the faster it goes, up to the speed of length 13; the head covers the
// distance that speed gives.
TEST_F(SnakeEffectTest, SpeedGrowsWithLengthUpTo13) {
    for (int length = 2; length <= 13; ++length)
        EXPECT_GT(SnakeEffect::simulatedRate(length), SnakeEffect::simulatedRate(length - 1)) << length;
    for (const int length : {14, 20, 100}) EXPECT_FLOAT_EQ(SnakeEffect::simulatedRate(length), SnakeEffect::simulatedRate(13));

    for (const int length : {1, 6, 13, 20}) {
        SCOPED_TRACE(length);
        GameDriver game = snakeGame(true, {640, 400});
        const float d = diameter(game);
        std::vector<b2Vec2> line;
        for (int i = 0; i < length; ++i) line.push_back({float(i - length + 1) * d * 0.6f, 0});
        snake(game).layOutSnake(line, {});
        snake(game).setFood({0, 0.8f}, 1);
        const float x0 = snake(game).segmentPosition(std::size_t(length - 1)).x;
        game.frames(30);
        const float covered = snake(game).segmentPosition(std::size_t(length - 1)).x - x0;
        EXPECT_NEAR(covered, SnakeEffect::simulatedRate(length) * 30 * game.step, 0.02f * covered);
    }
}

// Reaching the food makes it the new head, in the food's colour; new food is laid.
TEST_F(SnakeEffectTest, EatingGrowsByOneWithTheFoodsColour) {
    GameDriver game = snakeGame();
    const float d = diameter(game);
    snake(game).layOutSnake({{-2 * d, 0}, {-d, 0}, {0, 0}}, {0, 1, 2});
    const b2Vec2 meal{1.5f * d, 0};
    snake(game).setFood(meal, 5);
    for (int frame = 0; frame < 60 && snake(game).length() == 3; ++frame) game.frames(1);
    ASSERT_EQ(snake(game).length(), 4);
    ASSERT_EQ(snake(game).segmentCount(), 4u);
    EXPECT_EQ(snake(game).segmentColor(3), 5);
    EXPECT_NEAR(snake(game).segmentPosition(3).x, meal.x, 1e-4f);
    EXPECT_GT((snake(game).food() - meal).Length(), d) << "new food elsewhere";
    EXPECT_FALSE(snake(game).dead());
}

// The snake dies biting itself or leaving the field, but never of its own neck.
TEST_F(SnakeEffectTest, BitingItselfOrLeavingTheFieldKillsButTheNeckDoesNot) {
    struct Case {
        const char* name;
        bool dies;
    };
    for (const Case c : {Case{"bites its tail", true}, Case{"touches its neck", false}, Case{"leaves the field", true},
                         Case{"runs free", false}}) {
        SCOPED_TRACE(c.name);
        GameDriver game = snakeGame();
        SnakeEffect& s = snake(game);
        const float d = diameter(game);
        const std::string name = c.name;
        if (name == "bites its tail")
            s.layOutSnake({{1.3f * d, 0}, {1.3f * d, -d}, {0.3f * d, -1.2f * d}, {-d, 0}, {0, 0}}, {});
        else if (name == "touches its neck")
            s.layOutSnake({{-0.8f * d, 0}, {0, 0}}, {});
        else if (name == "leaves the field")
            s.layOutSnake({{s.sizes().right - s.sizes().radius - d - 0.01f, 0}, {s.sizes().right - s.sizes().radius - 0.01f, 0}}, {});
        else
            s.layOutSnake({{-d, 0}, {0, 0}}, {});
        s.setFood({0, s.sizes().bottom + 2 * d}, 0);
        EXPECT_EQ(diesWithin(game, 0.3f), c.dies);
    }
}

// Dead, the snake ripples its colours for three seconds, then is eaten from the head one segment
// each 0.05 s, and a new one-segment snake starts.
TEST_F(SnakeEffectTest, DeathRipplesThenEatsTheSnakeAwayAndStartsAgain) {
    GameDriver game = snakeGame();
    SnakeEffect& s = snake(game);
    const float d = diameter(game);
    const float x = s.sizes().right - s.sizes().radius - 0.005f;
    s.layOutSnake({{x - 4 * d, 0}, {x - 3 * d, 0}, {x - 2 * d, 0}, {x - d, 0}, {x, 0}}, {0, 1, 2, 3, 4});
    ASSERT_TRUE(diesWithin(game, 0.2f));
    std::vector<int> colours;
    bool rippled = false;
    for (float t = 0; t < 2.9f; t += game.step) {
        game.frames(1);
        ASSERT_EQ(s.segmentCount(), 5u) << "whole while it ripples, at " << t;
        std::vector<int> now;
        for (std::size_t i = 0; i < 5; ++i) now.push_back(s.segmentColor(i));
        // Each colour moves one segment toward the tail.
        if (!colours.empty() && now != colours) {
            rippled = true;
            for (std::size_t i = 0; i + 1 < 5; ++i) EXPECT_EQ(now[i], colours[i + 1]);
        }
        colours = now;
    }
    EXPECT_TRUE(rippled);
    game.run(0.25f);
    EXPECT_LT(s.segmentCount(), 5u) << "eaten from the head";
    EXPECT_TRUE(s.dead());
    game.run(0.3f);
    EXPECT_FALSE(s.dead());
    EXPECT_EQ(s.length(), 1);
    EXPECT_EQ(s.segmentCount(), 1u);
}

// Over many seeds, food lies clear of the snake and at least one and a half diameters inside the
// bounds; on a field the snake covers, laying food still ends.
TEST_F(SnakeEffectTest, FoodIsNeverUnderTheSnakeNorNearTheBounds) {
    GameDriver game = snakeGame();
    SnakeEffect& s = snake(game);
    const float d = diameter(game);
    std::vector<b2Vec2> across;
    for (float x = s.sizes().left + d; x < s.sizes().right - d; x += d) across.push_back({x, 0.1f});
    s.layOutSnake(across, {});
    const auto& z = s.sizes();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        randomSeed(seed);
        s.placePiece();
        const b2Vec2 f = s.food();
        SCOPED_TRACE(seed);
        for (std::size_t i = 0; i < s.segmentCount(); ++i) ASSERT_GE((s.segmentPosition(i) - f).Length(), d);
        ASSERT_GE(f.x, z.left + 1.5f * d - 1e-5f);
        ASSERT_LE(f.x, z.right - 1.5f * d + 1e-5f);
        ASSERT_GE(f.y, z.bottom + 1.5f * d - 1e-5f);
        ASSERT_LE(f.y, z.top - 1.5f * d + 1e-5f);
        ASSERT_GE(s.foodColor(), 0);
        ASSERT_LT(s.foodColor(), SnakeEffect::chosenColors);
    }

    std::vector<b2Vec2> everywhere;
    for (float y = z.bottom; y <= z.top; y += d / 2)
        for (float x = z.left; x <= z.right; x += d / 2) everywhere.push_back({x, y});
    s.layOutSnake(everywhere, {});
    s.placePiece();
    EXPECT_GE(s.food().x, z.left);
    EXPECT_LE(s.food().x, z.right);
}

// In a menu cell the snake chases its food by itself and grows; a new size starts it again.
TEST_F(SnakeEffectTest, InAMenuCellItChasesItsFoodAndANewSizeRestarts) {
    GameDriver game = snakeGame(false);
    for (int frame = 0; frame < 60 * 30 && snake(game).length() < 3; ++frame) game.frames(1);
    EXPECT_GE(snake(game).length(), 3);
    game.effect().setStableSize({game.size().height, game.size().width});
    game.frames(1);
    EXPECT_EQ(snake(game).length(), 1);
}

// The segments, the food and the border beads are discs of the picture where the game has them;
// the field between is dark.
TEST_F(SnakeEffectTest, DiscsAreDrawnWhereTheGameHasThem) {
    GameDriver game = snakeGame(true, {320, 200});
    SnakeEffect& s = snake(game);
    const float d = diameter(game);
    s.layOutSnake({{-2 * d, 0}, {-d, 0}, {0, 0}}, {4, 4, 4});
    s.setFood({0.8f, 0.5f}, 4);
    game.frames(1);
    const DrawnFrame frame = game.lastFrame();
    const auto lit = [&](platform::Point p) {
        const Rgba c = frame.pixelAt(p);
        return c.a > 0 && (c.r > 8 || c.g > 8 || c.b > 8);
    };
    for (std::size_t i = 0; i < s.segmentCount(); ++i)
        EXPECT_TRUE(lit({s.segmentPosition(i).x, s.segmentPosition(i).y})) << "segment " << i;
    EXPECT_TRUE(lit({s.food().x, s.food().y})) << "food";
    const float bead = s.sizes().beadRadius;
    EXPECT_TRUE(lit({frame.maxX - bead, 0.02f}) || lit({frame.maxX - bead, -0.02f})) << "right column";
    for (const platform::Point empty : {platform::Point{0, -0.5f}, {-0.8f, 0.5f}, {0.5f, -0.3f}})
        EXPECT_FALSE(lit(empty)) << empty.x << "," << empty.y;
}

} // namespace
