#include <gtest/gtest.h>

#include <cmath>

#include "effects/games/scenegraph/Ghost.h"
#include "effects/games/scenegraph/PacMan.h"
#include "effects/games/scenegraph/PacManEffect.h"
#include "effects/games/scenegraph/PacManLayer.h"
#include "effects/games/scenegraph/TileMapInfo.h"
#include "platform/media/BundleResources.h"
#include "platform/scenegraph/SceneObjectGroup.h"
#include "tests/effects/games/scenegraph/SceneGameTest.h"
#include "tests/support/ScratchFolder.h"

namespace {

using platform::Point;

class PacManEffectTest : public SceneGameTest {
protected:

    static PacManLayer& layerOf(GameDriver& game) { return *game.as<PacManEffect>().layer(); }
    // An actor of the game's map that the layer does not move: the test moves it.
    template <class Actor, class... Args>
    static std::shared_ptr<Actor> extra(GameDriver& game, Args&&... args)
    {
        auto actor = std::make_shared<Actor>(std::forward<Args>(args)...);
        layerOf(game).addChild(actor);
        return actor;
    }
};

// The maze as the game reads it back keeps the rules its fixed coordinates presume.
TEST_F(PacManEffectTest, TheMapKeepsTheMazeRules)
{
    GameDriver game = play<PacManEffect>(portrait);
    const TileMapInfo& map = *layerOf(game).map();
    ASSERT_EQ(map.columns(), 28);
    ASSERT_EQ(map.rows(), 31);
    EXPECT_EQ(map.tileSize(), (platform::Size{16, 16}));
    int pills = 0, dots = 0, tunnels = 0;
    for (int y = 0; y < map.rows(); ++y) {
        tunnels += map.isNavigableAtTileCoordinate({0, y}) && map.isNavigableAtTileCoordinate({27, y});
        for (int x = 0; x < map.columns(); ++x) {
            const TileCoordinate tile{x, y};
            pills += map.isPillAtTileCoordinate(tile);
            dots += map.isDotAtTileCoordinate(tile);
            if (!map.isNavigableAtTileCoordinate(tile)) continue;
            const int left = x == 0 ? 27 : x - 1, right = x == 27 ? 0 : x + 1;
            const int open = map.isNavigableAtTileCoordinate({left, y}) + map.isNavigableAtTileCoordinate({right, y}) +
                             map.isNavigableAtTileCoordinate({x, y - 1}) + map.isNavigableAtTileCoordinate({x, y + 1});
            EXPECT_GE(open, 2) << "dead end at " << x << ", " << y;
        }
    }
    EXPECT_EQ(pills, 4);
    EXPECT_GT(dots, 200);
    EXPECT_EQ(tunnels, 1);
    for (const TileCoordinate corner : {Ghost::corner(0), Ghost::corner(1), Ghost::corner(2), Ghost::corner(3)})
        EXPECT_TRUE(map.isNavigableAtTileCoordinate(corner));
    EXPECT_TRUE(map.isNavigableAtTileCoordinate(Ghost::houseExit));
    for (int x = 10; x <= 17; ++x) EXPECT_EQ(map.isWallAtTileCoordinate({x, 16}), true) << x;
    EXPECT_TRUE(map.isNavigableAtTileCoordinate({13, 12}));
    // Spawns: the player between two tiles of its row, as the actors' rule places it.
    EXPECT_EQ(layerOf(game).player()->spawnPosition(), (Point{224, 120}));
    EXPECT_EQ(layerOf(game).ghosts()[2]->spawnPosition(), (Point{224, 312}));
}

TEST_F(PacManEffectTest, OffTheMapIsAWallWithNothingToEat)
{
    GameDriver game = play<PacManEffect>(portrait);
    TileMapInfo& map = *layerOf(game).map();
    for (const TileCoordinate tile : {TileCoordinate{-1, 14}, {28, 14}, {5, -1}, {5, 31}}) {
        EXPECT_TRUE(map.isWallAtTileCoordinate(tile));
        EXPECT_FALSE(map.isCollectableAtTileCoordinate(tile));
        EXPECT_FALSE(map.isIntersectionAtTileCoordinate(tile));
        map.clearCollectableAtTileCoordinate(tile);
    }
    EXPECT_EQ(map.tileCoordinateForPosition({-2, 8}), (TileCoordinate{-1, 30}));
}

// At an intersection a ghost takes the way nearest its target, never back, ties going up, down,
// left, right in that order; frightened it flees; only an eaten ghost enters the house from outside.
TEST_F(PacManEffectTest, GhostsChooseByDistanceWithoutReversing)
{
    GameDriver game = play<PacManEffect>(portrait);
    const auto map = layerOf(game).map();
    auto ghost = extra<Ghost>(game, "Inky", 0, map, 64.0f);
    struct Case {
        const char* name;
        TileCoordinate at;
        int heading, state;
        TileCoordinate target;
        int expected;
    };
    const Case cases[] = {
        {"straight to the target", {6, 5}, Ghost::left, Ghost::chasing, {6, 1}, Ghost::up},
        {"never back", {6, 5}, Ghost::down, Ghost::chasing, {6, 1}, Ghost::left},
        {"a tie goes to the earlier way", {6, 5}, Ghost::none, Ghost::chasing, {6, 5}, Ghost::up},
        {"fleeing", {6, 5}, Ghost::none, Ghost::frightened, {6, 1}, Ghost::down},
        {"the house stays shut", {13, 11}, Ghost::left, Ghost::chasing, {13, 14}, Ghost::left},
        {"an eaten ghost goes home", {13, 11}, Ghost::left, Ghost::eaten, {13, 14}, Ghost::down},
        {"out of the house", {13, 13}, Ghost::none, Ghost::chasing, Ghost::houseExit, Ghost::up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ghost->setActiveState(c.state);
        ghost->setDirection(c.heading);
        EXPECT_EQ(ghost->chooseDirection(c.at, c.target), c.expected);
    }
    // Walled in on every side (the maze has no such corridor) a ghost keeps no direction.
    ghost->setActiveState(Ghost::chasing);
    ghost->setDirection(Ghost::right);
    EXPECT_EQ(ghost->chooseDirection({3, 3}, {5, 5}), Ghost::none);
}

TEST_F(PacManEffectTest, ScatteringEndsAtTheCornerAndTheHouseSendsGhostsToItsExit)
{
    GameDriver game = play<PacManEffect>(portrait);
    auto ghost = extra<Ghost>(game, "Pinky", 1, layerOf(game).map(), 64.0f);
    ghost->setPlayer(layerOf(game).player());
    ghost->setSpritePosition(layerOf(game).map()->tileCenterAtTileCoordinate({20, 5}));
    EXPECT_EQ(ghost->target(), (TileCoordinate{26, 1}));
    ghost->setSpritePosition(layerOf(game).map()->tileCenterAtTileCoordinate({26, 1}));
    EXPECT_EQ(ghost->target(), layerOf(game).player()->currentTile());
    EXPECT_FALSE(ghost->scattering());
    ghost->setSpritePosition(layerOf(game).map()->tileCenterAtTileCoordinate({12, 14}));
    EXPECT_EQ(ghost->target(), Ghost::houseExit);
}

// A second pill in the first 15 s does not lengthen the fright; one in the last 5 s starts a full
// 15 s + 5 s again; an eaten ghost ignores pills.
TEST_F(PacManEffectTest, FrightTimers)
{
    GameDriver game = play<PacManEffect>(portrait);
    game.step = 1.0f / 20;
    auto ghost = extra<Ghost>(game, "Clyde", 3, layerOf(game).map(), 64.0f);
    ghost->setActiveState(Ghost::frightened);
    EXPECT_EQ(ghost->speed(), 32);
    game.run(10);
    ghost->setActiveState(Ghost::frightened);
    game.run(5.2f);
    EXPECT_TRUE(ghost->almostFinished());
    game.run(2);
    ghost->setActiveState(Ghost::frightened);
    EXPECT_FALSE(ghost->almostFinished());
    game.run(14.8f);
    EXPECT_FALSE(ghost->almostFinished());
    EXPECT_EQ(ghost->activeState(), Ghost::frightened);
    game.run(0.4f);
    EXPECT_TRUE(ghost->almostFinished());
    game.run(5);
    EXPECT_EQ(ghost->activeState(), Ghost::chasing);
    EXPECT_EQ(ghost->speed(), 64);

    ghost->setActiveState(Ghost::eaten);
    ghost->setActiveState(Ghost::frightened);
    EXPECT_EQ(ghost->activeState(), Ghost::eaten);
    EXPECT_EQ(ghost->speed(), 128);
}

// Moves: through either side tunnel to the other edge of the row, and never more than a tile in
// one update however long it is.
TEST_F(PacManEffectTest, TunnelsAndTheOneTileCap)
{
    GameDriver game = play<PacManEffect>(portrait);
    const auto map = layerOf(game).map();
    auto actor = extra<Character>(game, "PacMan", 0, map, 80.0f);
    struct Case {
        TileCoordinate from;
        int direction;
        TileCoordinate reached;
    };
    for (const Case& c : {Case{{2, 14}, Character::left, {27, 14}}, Case{{25, 14}, Character::right, {0, 14}}}) {
        actor->setSpritePosition(map->tileCenterAtTileCoordinate(c.from));
        actor->setDirection(c.direction);
        bool reached = false;
        for (int i = 0; i < 20 && !reached; ++i) {
            actor->update(0.05f);
            reached = actor->currentTile() == c.reached;
        }
        EXPECT_TRUE(reached) << c.from.x;
        EXPECT_EQ(actor->direction(), c.direction);
    }
    actor->setSpritePosition(map->tileCenterAtTileCoordinate({1, 5}));
    actor->setDirection(Character::right);
    actor->update(100);
    EXPECT_EQ(actor->position(), map->tileCenterAtTileCoordinate({2, 5}));
    // Toward a wall it stops centred on its tile.
    actor->setSpritePosition(map->tileCenterAtTileCoordinate({1, 1}));
    actor->setDirection(Character::up);
    actor->update(0.05f);
    EXPECT_EQ(actor->direction(), Character::none);
    EXPECT_EQ(actor->position(), map->tileCenterAtTileCoordinate({1, 1}));
}

TEST_F(PacManEffectTest, SteeringNeedsEightUnitsAndAnOpenWay)
{
    GameDriver game = play<PacManEffect>(portrait);
    game.frames(1);
    PacMan& player = *layerOf(game).player();
    EXPECT_FALSE(player.computeDirection({7, -7.5f}));
    EXPECT_EQ(player.direction(), Character::none);
    // Straight down from the spawn is a wall: refused, and tried again while the touch is new.
    player.touchBegan({player.position().x, player.position().y - 100});
    game.frames(3);
    EXPECT_EQ(player.direction(), Character::none);
    EXPECT_TRUE(player.isNewTouch());
    player.touchMoved({player.position().x - 100, player.position().y});
    game.frames(1);
    EXPECT_EQ(player.direction(), Character::left);
    EXPECT_EQ(player.spriteRotation(), 0);
    EXPECT_FALSE(player.isNewTouch());
}

// A tap beside the player steers it through the effect's touch path, and it eats the dots on its way.
TEST_F(PacManEffectTest, ATapSteersThePlayerAndItEatsDots)
{
    GameDriver game = play<PacManEffect>(portrait);
    game.frames(1);
    const int before = layerOf(game).map()->collectablesLeft();
    const Point spawn = layerOf(game).player()->position();
    game.tap({0.1f, 0.75f});
    game.run(0.5f);
    EXPECT_EQ(layerOf(game).player()->direction(), Character::left);
    EXPECT_LT(layerOf(game).player()->position().x, spawn.x - 30);
    EXPECT_LT(layerOf(game).map()->collectablesLeft(), before);
    EXPECT_EQ(scene->disableUICount, 1);
}

// A pill frightens the ghosts; a frightened ghost that meets the player is eaten; any other
// catches it, and 2 s later everyone restarts with the dots as they were.
TEST_F(PacManEffectTest, PillsCatchesAndRestarts)
{
    GameDriver game = play<PacManEffect>(portrait);
    game.frames(1);
    PacManLayer& layer = layerOf(game);
    const auto map = layer.map();
    layer.player()->setSpritePosition(map->tileCenterAtTileCoordinate({1, 23}));
    game.frames(1);
    for (const auto& ghost : layer.ghosts()) EXPECT_EQ(ghost->activeState(), Ghost::frightened);
    EXPECT_FALSE(map->isPillAtTileCoordinate({1, 23}));
    const auto& blinky = layer.ghosts()[2];
    blinky->setSpritePosition(layer.player()->position());
    game.frames(1);
    EXPECT_EQ(blinky->activeState(), Ghost::eaten);
    EXPECT_FALSE(layer.gameOver());

    const int left = map->collectablesLeft();
    const auto& inky = layer.ghosts()[0];
    inky->setActiveState(Ghost::chasing);
    inky->setSpritePosition(layer.player()->position());
    game.frames(1);
    EXPECT_TRUE(layer.gameOver());
    game.run(2.1f);
    EXPECT_FALSE(layer.gameOver());
    EXPECT_EQ(layer.catches(), 1);
    EXPECT_EQ(layer.player()->position(), layer.player()->spawnPosition());
    EXPECT_EQ(map->collectablesLeft(), left);
}

// In a grid cell the player wanders by itself for minutes; no actor ever stands in a wall.
TEST_F(PacManEffectTest, TheMenuWandererKeepsEveryActorOnOpenTiles)
{
    GameDriver game = play<PacManEffect>(portrait, false);
    game.step = 1.0f / 30;
    int moves = 0;
    TileCoordinate last = layerOf(game).player()->currentTile();
    for (int second = 0; second < 180; ++second) {
        game.run(1);
        const PacManLayer& layer = layerOf(game);
        EXPECT_TRUE(layer.map()->isNavigableAtTileCoordinate(layer.player()->currentTile()));
        for (const auto& ghost : layer.ghosts())
            ASSERT_TRUE(layer.map()->isNavigableAtTileCoordinate(ghost->currentTile())) << ghost->name() << " at " << second;
        moves += !(layer.player()->currentTile() == last);
        last = layer.player()->currentTile();
    }
    EXPECT_GT(moves, 30);
}

TEST_F(PacManEffectTest, DrawsThePlayerAndTheFourGhosts)
{
    GameDriver game = play<PacManEffect>(portrait);
    game.frames(2);
    EXPECT_EQ(game.as<PacManEffect>().actorsDrawn(), 5);
    // Frightened ghosts go blue; blinking in their last seconds they take their own tint half the time.
    auto& effect = game.as<PacManEffect>();
    auto& ghost = *layerOf(game).ghosts()[1];
    EXPECT_EQ(effect.ghostMatrixIndex(ghost, 0), 3);
    ghost.setActiveState(Ghost::frightened);
    EXPECT_EQ(effect.ghostMatrixIndex(ghost, 0.7f), 1);
    setStoredPictures(5);
    EXPECT_EQ(effect.ghostMatrixIndex(layerOf(game).ghosts()[0].operator*(), 0), 0);
}

TEST_F(PacManEffectTest, AMissingMapLeavesThePictureAlone)
{
    ScratchFolder empty{"vantor-no-maze"};
    platform::BundleResources::setFolderForTesting(empty.path());
    testing::internal::CaptureStderr();
    {
        GameDriver game = play<PacManEffect>(portrait);
        game.run(0.5f);
        game.tap({0.5f, 0.5f});
        EXPECT_FALSE(layerOf(game).isReady());
        EXPECT_EQ(game.as<PacManEffect>().stateDescription(), "maze=no");
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    platform::BundleResources::setFolderForTesting({});
    EXPECT_NE(errors.find("PacMan.tmx"), std::string::npos) << errors;
}

} // namespace
