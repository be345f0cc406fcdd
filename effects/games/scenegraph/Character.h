#pragma once

#include <memory>
#include <string>

#include "effects/games/scenegraph/TileMapInfo.h"
#include "platform/scenegraph/SceneNode.h"

namespace platform {
class SceneSprite;
}

// An actor of the maze: its name and index, the shared map, its spawn position, current tile,
// speed and direction, and an invisible 32 x 32 sprite that carries its position (and, for the
// player, its heading as a rotation). Moving keeps it on the corridors' centre lines, stops it
// centred in front of a wall, carries it through the side tunnels and lets it choose at
// intersections (processIntersection).
class Character : public platform::SceneNode {
public:
    enum Direction { up = 0, down = 1, left = 2, right = 3, none = 4 };

    Character(std::string name, int index, std::shared_ptr<TileMapInfo> map, float speed);

    static platform::Point directionVector(int direction);
    // The actor's spawn object ("<name>SpawnPoint"), one tile right and half a tile up from its
    // lower left corner, truncated; the map's lower left corner without one.
    platform::Point spawnPositionFromMap() const;

    void update(float dt) override;
    virtual platform::Point processIntersection(platform::Point position) { return position; }
    void processCollision();

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    platform::Point position() const;
    void setSpritePosition(platform::Point position);
    float spriteRotation() const;
    void setSpriteRotation(float degrees);
    TileCoordinate currentTile() const { return currentTile_; }
    int direction() const { return direction_; }
    void setDirection(int direction) { direction_ = direction; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    platform::Point spawnPosition() const { return spawn_; }
    TileMapInfo& map() const { return *map_; }

protected:
    std::shared_ptr<TileMapInfo> map_;
    platform::Point spawn_;

private:
    std::string name_;
    int index_;
    float speed_;
    int direction_ = none;
    TileCoordinate currentTile_;
    std::shared_ptr<platform::SceneSprite> sprite_;
    platform::Point stoppedAt_;
};
