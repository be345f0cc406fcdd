#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"

namespace platform {
class SceneObjectGroup;
class SceneTileLayer;
class SceneTileMap;
} // namespace platform

// A tile of the maze: column x from the left, row y from the top.
struct TileCoordinate {
    int x = 0, y = 0;
    bool operator==(const TileCoordinate&) const = default;
};

// The maze's map and the questions the actors ask of it. Tile queries answer for any coordinate:
// off the map is a wall (and holds nothing to eat). Positions are design units, origin at the
// bottom left, y up; a tile's centre is ((x + 0.5) tw, (rows - y - 0.5) th).
//
// Made only from a map file (it needs the GL lock for the tiles' texture).
class TileMapInfo {
public:
    static constexpr std::uint32_t dotGid = 27, pillGid = 28;

    // nullptr, with the file and the reason in `error` and on the standard error, for a map that
    // cannot be read or lacks the layers "Walls", "Collectables", "Pills" or the group "Objects".
    static std::shared_ptr<TileMapInfo> initWithTMXFile(std::string_view name, std::string* error = nullptr);

    bool isWallAtTileCoordinate(TileCoordinate tile) const;
    bool isNavigableAtTileCoordinate(TileCoordinate tile) const { return !isWallAtTileCoordinate(tile); }
    bool isCollectableAtTileCoordinate(TileCoordinate tile) const;
    bool isDotAtTileCoordinate(TileCoordinate tile) const;
    bool isPillAtTileCoordinate(TileCoordinate tile) const;
    void clearCollectableAtTileCoordinate(TileCoordinate tile);
    bool isIntersectionAtTileCoordinate(TileCoordinate tile) const;
    platform::Point tileCenterAtTileCoordinate(TileCoordinate tile) const;
    bool areAllCollectablesTaken() const;
    // The ghost house: 10 <= x <= 17 and 12 <= y <= 16.
    static bool tileCoordinateIsInBox(TileCoordinate tile);
    // Pulls a position to its tile's centre on each axis where half a tile to either side is a wall.
    platform::Point resolveCollision(platform::Point position) const;

    TileCoordinate tileCoordinateForPosition(platform::Point position) const;
    bool isWallAtSpritePosition(platform::Point p) const { return isWallAtTileCoordinate(tileCoordinateForPosition(p)); }
    bool isCollectableAtSpritePosition(platform::Point p) const
    {
        return isCollectableAtTileCoordinate(tileCoordinateForPosition(p));
    }
    platform::Point tileCenterAtSpritePosition(platform::Point p) const
    {
        return tileCenterAtTileCoordinate(tileCoordinateForPosition(p));
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    platform::Size tileSize() const { return tileSize_; }
    const std::shared_ptr<platform::SceneTileMap>& map() const { return map_; }
    const platform::SceneObjectGroup& objects() const { return *objects_; }
    const std::shared_ptr<platform::SceneTileLayer>& pills() const { return pills_; }
    int collectablesLeft() const;

private:
    TileMapInfo() = default;
    bool isInside(TileCoordinate tile) const { return tile.x >= 0 && tile.y >= 0 && tile.x < columns_ && tile.y < rows_; }

    std::shared_ptr<platform::SceneTileMap> map_;
    const platform::SceneObjectGroup* objects_ = nullptr;
    std::shared_ptr<platform::SceneTileLayer> walls_, dots_, pills_;
    int columns_ = 0, rows_ = 0;
    platform::Size tileSize_;
};
