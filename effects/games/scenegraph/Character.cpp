/*
 * Advances a maze actor one frame at a time. An update steps along the heading and pulls the actor
 * onto the centre line, handles side tunnels and intersections, tests for a wall in what may by
 * now be a new heading, and stores the result through setSpritePosition. Subclasses steer by
 * overriding processIntersection, as Ghost does, or by setting the direction before this update
 * runs, as PacMan does.
 */
#include "effects/games/scenegraph/Character.h"

#include <algorithm>
#include <cmath>

#include "platform/scenegraph/SceneObjectGroup.h"
#include "platform/scenegraph/SceneSprite.h"

using namespace platform;

Character::Character(std::string name, int index, std::shared_ptr<TileMapInfo> map, float speed)
    : map_(std::move(map)), name_(std::move(name)), index_(index), speed_(speed)
{
    sprite_ = SceneSprite::make({32, 32});
    sprite_->setVisible(false);
    addChild(sprite_);
    // Set here and not in the initialiser list because it reads name_, which is declared after
    // spawn_ and so would not be constructed yet.
    spawn_ = spawnPositionFromMap();
    setSpritePosition(spawn_);
}

Point Character::directionVector(int direction)
{
    switch (direction) {
    case up: return {0, 1};
    case down: return {0, -1};
    case left: return {-1, 0};
    case right: return {1, 0};
    default: return {0, 0};
    }
}

Point Character::spawnPositionFromMap() const
{
    const SceneTileObject* object = map_->objects().objectNamed(name_ + "SpawnPoint");
    if (!object)
        return {};
    // An "x" or "y" property on the object wins over its own coordinate. With 16 x 16 tiles, 208
    // and 120 become 224 and 128.
    const float x = static_cast<float>(object->intProperty("x").value_or(static_cast<int>(object->x)));
    const float y = static_cast<float>(object->intProperty("y").value_or(static_cast<int>(object->y)));
    return {std::trunc(x + map_->tileSize().width), std::trunc(y + map_->tileSize().height / 2)};
}

Point Character::position() const { return sprite_->position(); }

void Character::setSpritePosition(Point position)
{
    sprite_->setPosition(position);
    currentTile_ = map_->tileCoordinateForPosition(position);
}

float Character::spriteRotation() const { return sprite_->rotation(); }
void Character::setSpriteRotation(float degrees) { sprite_->setRotation(degrees); }

void Character::processCollision() { direction_ = none; }

void Character::update(float dt)
{
    const Point old = position();
    Point v = directionVector(direction_);
    // Capped at one tile width, so a long frame cannot carry the actor across several tiles.
    const float step = std::min(speed_ * dt, map_->tileSize().width);
    Point next{old.x + v.x * step, old.y + v.y * step};
    // Along the corridor's centre line across the motion.
    const Point centreOfNext = map_->tileCenterAtSpritePosition(next);
    if (direction_ == up || direction_ == down)
        next.x = centreOfNext.x;
    else if (direction_ == left || direction_ == right)
        next.y = centreOfNext.y;

    const TileCoordinate tile = map_->tileCoordinateForPosition(next);
    const Point centre = map_->tileCenterAtTileCoordinate(tile);
    const bool onCentre = next.x == centre.x && next.y == centre.y;
    // Negative only when the step passed the centre: with the centre at 24, going from 23.5 to
    // 24.8 gives -0.5 * 0.8. Leaving from the centre itself gives 0, so an actor just set down by
    // a tunnel is not sent straight back.
    const bool crossed = v.x != 0 ? (old.x - centre.x) * (next.x - centre.x) < 0 : (old.y - centre.y) * (next.y - centre.y) < 0;
    if (direction_ != none && (onCentre || crossed)) {
        if (tile.x == 0)
            next = map_->tileCenterAtTileCoordinate({map_->columns() - 1, tile.y});
        else if (tile.x == map_->columns() - 1)
            next = map_->tileCenterAtTileCoordinate({0, tile.y});
        else if (map_->isIntersectionAtTileCoordinate(tile))
            next = processIntersection(next);
    }
    // A stopped actor crosses no centre, so it gets its chance to choose here on each update.
    if (direction_ == none)
        next = processIntersection(next);

    // Fetched again because the direction may have changed above; the old vector would probe the
    // wrong wall.
    v = directionVector(direction_);
    const Point ahead{next.x + v.x * map_->tileSize().width / 2, next.y + v.y * map_->tileSize().height / 2};
    if (direction_ != none && map_->isWallAtSpritePosition(ahead)) {
        processCollision();
        next = map_->tileCenterAtSpritePosition(old);
    }
    setSpritePosition(next);
}
