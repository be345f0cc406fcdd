/*
 * Builds the maze game and referees it. Each update moves the player, then the ghosts, then
 * settles catches, and only after that lets the player take what lies on its tile. A catch or a
 * win sets gameOver_, which freezes update until a timer either puts the actors back or asks the
 * effect for a new layer. Touches are passed on to the player, which acts on them in its next
 * update.
 */
#include "effects/games/scenegraph/PacManLayer.h"

#include <cmath>
#include <cstdio>

#include "effects/games/scenegraph/Ghost.h"
#include "effects/games/scenegraph/PacMan.h"
#include "effects/games/scenegraph/SceneGraphEffect.h"
#include "effects/games/scenegraph/TileMapInfo.h"
#include "platform/scenegraph/SceneObjectGroup.h"
#include "platform/scenegraph/SceneTileLayer.h"
#include "platform/scenegraph/SceneTileMap.h"

using namespace platform;

namespace {

constexpr const char* mapFile = "PacMan.tmx";
constexpr const char* ghostNames[] = {"Inky", "Pinky", "Blinky", "Clyde"};
constexpr float pillBlinkSeconds = 0.25f, pauseSeconds = 2;

bool hasSpawns(const TileMapInfo& map)
{
    // The names must match those given to the actors, as Character builds the same object name.
    // Checking first matters because an actor without its object would quietly start at a default
    // point.
    for (const char* name : {"PacMan", "Inky", "Pinky", "Blinky", "Clyde"})
        if (!map.objects().objectNamed(std::string(name) + "SpawnPoint")) {
            std::fprintf(stderr, "TileMapInfo: \"%s\": has no object \"%sSpawnPoint\"\n", mapFile, name);
            return false;
        }
    return true;
}

} // namespace

PacManLayer::PacManLayer()
{
    auto map = TileMapInfo::initWithTMXFile(mapFile);
    if (!map || !hasSpawns(*map))
        return;
    // Assigned only after the checks, so isReady() also means that the player and ghosts exist.
    // After a failure neither touches nor updates are enabled.
    map_ = map;
    addChild(map_->map(), -1);
    // Added before the ghosts so that it is drawn first and starts the effect's count of drawn
    // actors.
    player_ = std::make_shared<PacMan>(map_, playerSpeed);
    addChild(player_);
    for (int i = 0; i < 4; ++i) {
        // The list position becomes the ghost's index, which selects its scatter corner, picture
        // and tint.
        ghosts_[std::size_t(i)] = std::make_shared<Ghost>(ghostNames[i], i, map_, ghostSpeed);
        if (i == 2)
            ghosts_[std::size_t(i)]->setDirection(Ghost::left);
        ghosts_[std::size_t(i)]->setPlayer(player_);
        addChild(ghosts_[std::size_t(i)]);
    }
    setTouchEnabled(true);
    scheduleUpdate();
    schedule("blinkPills", pillBlinkSeconds, [this](float) { map_->pills()->setVisible(!map_->pills()->isVisible()); });
}

PacManLayer::~PacManLayer() = default;

void PacManLayer::update(float dt)
{
    if (gameOver_ || !map_)
        return;
    // The player goes first, so the ghosts aim at the tile it has just reached.
    player_->update(dt);
    for (const auto& ghost : ghosts_) ghost->update(dt);

    const Size tile = map_->tileSize();
    // Half a tile's diagonal: about 11.3 units for 16 x 16 tiles. A ghost at exactly this distance
    // does not touch.
    const float reach = std::hypot(tile.width / 2, tile.height / 2);
    const Point p = player_->position();
    for (const auto& ghost : ghosts_) {
        if (ghost->activeState() == Ghost::eaten)
            continue;
        const Point g = ghost->position();
        if (std::hypot(g.x - p.x, g.y - p.y) >= reach)
            continue;
        if (ghost->activeState() == Ghost::frightened) {
            ghost->setActiveState(Ghost::eaten);
        } else {
            playerLost();
            // Leaves before the collecting below, so a pill reached in the same update as a
            // chasing ghost comes too late to save the player.
            return;
        }
    }

    const TileCoordinate here = map_->tileCoordinateForPosition(p);
    if (!map_->isCollectableAtTileCoordinate(here))
        return;
    // Asked while the collectable is still on its tile. Ghosts already eaten ignore the fright.
    if (map_->isPillAtTileCoordinate(here))
        for (const auto& ghost : ghosts_) ghost->setActiveState(Ghost::frightened);
    map_->clearCollectableAtTileCoordinate(here);
    if (map_->areAllCollectablesTaken())
        playerWins();
}

void PacManLayer::touchesBegan(const std::vector<SceneTouch>& touches)
{
    // Only the first touch steers, converted to the player's node space, where its sprite position
    // is measured too. On an empty layer there is no player and the touch is dropped.
    if (!touches.empty() && player_)
        player_->touchBegan(player_->convertToNodeSpace(touches.front().location));
}

void PacManLayer::touchesMoved(const std::vector<SceneTouch>& touches)
{
    if (!touches.empty() && player_)
        player_->touchMoved(player_->convertToNodeSpace(touches.front().location));
}

void PacManLayer::touchesEnded(const std::vector<SceneTouch>& touches)
{
    if (!touches.empty() && player_)
        player_->touchEnded();
}

void PacManLayer::playerLost()
{
    // Stops update at once, so the same contact is not counted again during the pause.
    gameOver_ = true;
    ++catches_;
    schedule("restart", pauseSeconds, [this](float) { restart(); });
}

void PacManLayer::restart()
{
    // Makes the timer fire once; otherwise it could send the actors back to their spawns every 2
    // s.
    unschedule("restart");
    gameOver_ = false;
    for (const auto& ghost : ghosts_) ghost->restart();
    player_->restart();
}

void PacManLayer::playerWins()
{
    gameOver_ = true;
    // Captures nothing from this layer and looks up the effect when it fires, since the restart
    // replaces the layer.
    schedule("restartGame", pauseSeconds, [](float) {
        if (SceneGraphEffect* effect = SceneGraphEffect::currentEffect())
            effect->restartLayer();
    });
}
