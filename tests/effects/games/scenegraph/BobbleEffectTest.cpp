#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects/games/scenegraph/BobbleEffect.h"
#include "effects/games/scenegraph/BobbleLayer.h"
#include "effects/games/scenegraph/SubClass.h"
#include "tests/effects/games/scenegraph/SceneGameTest.h"

namespace {

using Grid = BobbleLayer::Grid;
using Cell = BobbleLayer::Cell;

class BobbleEffectTest : public SceneGameTest {
protected:

    static BobbleLayer& layerOf(GameDriver& game) { return *game.as<BobbleEffect>().layer(); }

    // A game whose field is `cells` (row, column, colour), the ready bubble of `ready`.
    GameDriver gameWith(std::initializer_list<std::array<int, 3>> cells, int ready)
    {
        GameDriver game = play<BobbleEffect>(portrait);
        game.frames(1);
        Grid grid{};
        for (const auto& [row, column, color] : cells) grid[std::size_t(row)][std::size_t(column)] = color;
        layerOf(game).setField(grid);
        layerOf(game).setReadyColor(ready);
        return game;
    }

    // Shoots straight up from the launcher and runs until the shot has come to rest.
    static void shootUp(GameDriver& game)
    {
        BobbleLayer& layer = layerOf(game);
        layer.aimAt({BobbleLayer::launcherX, 400});
        layer.shootBubble();
        for (int i = 0; i < 300 && layer.shotInFlight(); ++i) game.frames(1);
        ASSERT_FALSE(layer.shotInFlight());
    }

    static int at(GameDriver& game, int row, int column)
    {
        return layerOf(game).grid()[std::size_t(row)][std::size_t(column)];
    }
};

TEST(BobbleGeometry, NeighboursFollowTheRowsShift)
{
    struct Case {
        int row, column, moveClip;
        std::vector<Cell> expected;
    };
    const Case cases[] = {
        // Row 15 is shifted at the start: the rows above and below reach columns c and c + 1.
        {15, 3, 0, {{14, 3}, {14, 4}, {15, 2}, {15, 4}, {16, 3}, {16, 4}}},
        // Row 16 is not: c - 1 and c.
        {16, 3, 0, {{15, 2}, {15, 3}, {16, 2}, {16, 4}}},
        // One ceiling step later the shifts change with it.
        {15, 3, 1, {{14, 2}, {14, 3}, {15, 2}, {15, 4}, {16, 2}, {16, 3}}},
        // Cells off the field do not exist.
        {0, 0, 0, {{0, 1}, {1, 0}}},
        {14, 7, 0, {{13, 6}, {13, 7}, {14, 6}, {15, 6}, {15, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column << " clip " << c.moveClip);
        EXPECT_EQ(BobbleLayer::neighbours(c.row, c.column, c.moveClip), c.expected);
    }
    EXPECT_EQ(BobbleLayer::tableToPosition(16, 0, 0), (platform::Point{35, 450}));
    EXPECT_EQ(BobbleLayer::tableToPosition(15, 0, 0), (platform::Point{52, 420}));
    // The row is clamped below the lowered ceiling, the column into the field.
    EXPECT_EQ(BobbleLayer::tableToPosition(16, 9, 1), (platform::Point{280, 420}));
}

TEST(BobbleGeometry, AimIsClampedBetweenTwentyAndOneHundredSixtyDegrees)
{
    struct Case {
        platform::Point touch;
        float angle;
    };
    const Case cases[] = {
        {{300, 20}, 20},  {{160, 0}, 160},  {{0, 0}, 160}, {{400, 80}, 20},
        {{160, 400}, 90}, {{0, 300}, 124.7f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BobbleLayer::aimAngle(c.touch), c.angle, 0.1f) << c.touch.x << ", " << c.touch.y;
}

TEST(BobbleGeometry, LevelMapsFromTheTable)
{
    EXPECT_EQ(BobbleLayer::levelMap(1)[16], (std::array<int, 8>{6, 6, 4, 4, 2, 2, 3, 3}));
    EXPECT_EQ(BobbleLayer::levelMap(4)[9], (std::array<int, 8>{0, 6, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(BobbleLayer::levelMap(7), BobbleLayer::levelMap(5));
    for (int row = 0; row <= 8; ++row) EXPECT_EQ(BobbleLayer::levelMap(2)[std::size_t(row)], (std::array<int, 8>{}));
}

// The shot and two bubbles of its colour burst; the shot and one do not.
TEST_F(BobbleEffectTest, ThreeOfAColourBurstTwoDoNot)
{
    for (const int second : {2, 5}) {
        SCOPED_TRACE(second);
        GameDriver game = gameWith({{16, 0, 6}, {16, 3, 2}, {16, 4, second}, {16, 7, 6}}, 2);
        shootUp(game);
        // It snapped below the pair, in the shifted row 15.
        const bool burst = second == 2;
        EXPECT_EQ(layerOf(game).bursts(), burst ? 1 : 0);
        EXPECT_EQ(at(game, 16, 3), burst ? 0 : 2);
        EXPECT_EQ(at(game, 15, 3), burst ? 0 : 2);
        EXPECT_EQ(layerOf(game).fieldCount(), burst ? 2u : 5u);
        EXPECT_TRUE(layerOf(game).shootingAllowed());
    }
}

// A bubble that hung only from the burst ones falls, accelerating, and leaves the field.
TEST_F(BobbleEffectTest, ABubbleLeftHangingFallsAway)
{
    GameDriver game = gameWith({{16, 0, 6}, {16, 3, 2}, {16, 4, 2}, {15, 4, 5}}, 2);
    shootUp(game);
    EXPECT_EQ(layerOf(game).bursts(), 1);
    EXPECT_EQ(layerOf(game).fallingCount(), 1u);
    EXPECT_EQ(at(game, 15, 4), 0);
    EXPECT_EQ(layerOf(game).fieldCount(), 1u);
    game.run(1);
    EXPECT_EQ(layerOf(game).fallingCount(), 0u);
    // The next bubble comes from the colour left.
    EXPECT_EQ(layerOf(game).nextColor(), 6);
}

TEST_F(BobbleEffectTest, WithOneColourLeftEveryNextBubbleHasIt)
{
    GameDriver game = gameWith({{16, 0, 4}, {16, 5, 4}, {15, 2, 4}}, 4);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        layerOf(game).setField(layerOf(game).grid());
        seen.insert(layerOf(game).nextColor());
    }
    EXPECT_EQ(seen, std::set<int>{4});
}

// Once the ceiling has come down a row, a shot that reaches it snaps into the row below the
// blocked one.
TEST_F(BobbleEffectTest, AShotSnapsBelowTheLoweredCeiling)
{
    GameDriver game = gameWith({{16, 0, 6}}, 3);
    layerOf(game).pushToBottomBubble();
    EXPECT_EQ(layerOf(game).moveClip(), 1);
    EXPECT_EQ(at(game, 15, 0), 6);
    EXPECT_EQ(layerOf(game).grid()[16], (std::array<int, 8>{-1, -1, -1, -1, -1, -1, -1, -1}));
    shootUp(game);
    EXPECT_EQ(at(game, 15, 4), 3);
    EXPECT_FALSE(layerOf(game).gameOver());
}

TEST_F(BobbleEffectTest, TheCeilingPushingABubbleIntoTheBottomRowsEndsTheGame)
{
    for (const int row : {4, 5}) {
        SCOPED_TRACE(row);
        GameDriver game = gameWith({{16, 0, 6}, {row, 2, 3}}, 3);
        layerOf(game).pushToBottomBubble();
        EXPECT_EQ(layerOf(game).gameOver(), row == 4);
        EXPECT_EQ(game.as<BobbleEffect>().restartPending(), row == 4);
    }
}

// A snap right beside the launcher's rows ends the game as well; the next layer starts again.
TEST_F(BobbleEffectTest, ASnapInTheBottomRowsEndsTheGameAndANewLayerStarts)
{
    Grid column{};
    for (int row = 5; row <= 16; ++row) column[std::size_t(row)][3] = row % 2 ? 5 : 6;
    GameDriver game = play<BobbleEffect>(portrait);
    game.frames(1);
    layerOf(game).setField(column);
    layerOf(game).setReadyColor(2);
    auto first = game.as<BobbleEffect>().layer();
    shootUp(game);
    EXPECT_TRUE(first->gameOver());
    game.frames(1);
    EXPECT_NE(game.as<BobbleEffect>().layer(), first);
    EXPECT_EQ(SubClass::sharedSubClass().m_nlevel, 1);
}

// Ten seconds without a touch fire the ready bubble at the last angle; after 61 seconds the field
// shakes for twenty frames and the ceiling comes down a row.
TEST_F(BobbleEffectTest, TimersFireTheShotAndLowerTheCeiling)
{
    GameDriver game = play<BobbleEffect>(portrait);
    game.run(9.9f);
    EXPECT_FALSE(layerOf(game).shotInFlight());
    int frames = 0;
    while (!layerOf(game).shotInFlight() && frames < 60) game.frames(1), ++frames;
    EXPECT_TRUE(layerOf(game).shotInFlight());
    EXPECT_LT(frames, 30);
    EXPECT_EQ(layerOf(game).angle(), 90);
    game.step = 1.0f / 20;
    game.run(51);
    EXPECT_EQ(layerOf(game).moveClip(), 0);
    game.run(1);
    EXPECT_GT(layerOf(game).shakes(), 0);
    game.run(1);
    EXPECT_EQ(layerOf(game).moveClip(), 1);
    EXPECT_EQ(layerOf(game).shakes(), 0);
}

// A tap through the effect's touch path aims where it landed and shoots.
TEST_F(BobbleEffectTest, ATapAimsAndShoots)
{
    GameDriver game = play<BobbleEffect>(portrait);
    game.frames(1);
    EXPECT_TRUE(game.as<BobbleEffect>().wantMultiTouch());
    game.tap({0.15f, 0.45f});
    EXPECT_GT(layerOf(game).angle(), 100);
    EXPECT_LT(layerOf(game).angle(), 160);
    EXPECT_TRUE(layerOf(game).shotInFlight());
    EXPECT_EQ(scene->disableUICount, 1);
}

// Every bubble is one fan; a colour's picture is chosen once a frame.
TEST_F(BobbleEffectTest, BubblesAreDrawnByColourAfterTheVisit)
{
    GameDriver game = play<BobbleEffect>(portrait);
    game.frames(2);
    const BobbleEffect& effect = game.as<BobbleEffect>();
    // The level's field, the next bubble and the ready one.
    EXPECT_EQ(effect.bubblesDrawn(), int(layerOf(game).fieldCount()) + 2);
    EXPECT_EQ(effect.picturesChosen(), 4);
    EXPECT_NE(effect.stateDescription().find("level=1 bubbles=30"), std::string::npos) << effect.stateDescription();
}

} // namespace

namespace {

// When the last bubbles fall there is no colour left to offer: the next bubble waits for the level
// that the fall's end clears to.
TEST_F(BobbleEffectTest, TheLastBubblesFallingClearTheLevel)
{
    GameDriver game = gameWith({{16, 3, 2}, {16, 4, 2}, {15, 4, 5}}, 2);
    shootUp(game);
    EXPECT_EQ(layerOf(game).fieldCount(), 0u);
    EXPECT_EQ(layerOf(game).fallingCount(), 1u);
    game.run(1);
    EXPECT_EQ(SubClass::sharedSubClass().m_nlevel, 2);
    EXPECT_EQ(layerOf(game).fieldCount(), 9u);
    EXPECT_EQ(layerOf(game).grid(), BobbleLayer::levelMap(2));
    EXPECT_NE(layerOf(game).nextColor(), 0);
}

} // namespace
