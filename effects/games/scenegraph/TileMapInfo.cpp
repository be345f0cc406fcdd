/*
 * Loads a maze from a tile map file and answers questions about its walls, dots and pills. The
 * layers themselves hold the state: taking a collectable removes its tile, and the count left is
 * read back from them. Tile rows count down from the top while positions count up from the bottom,
 * so conversions flip y.
 */
#include "effects/games/scenegraph/TileMapInfo.h"

#include <cmath>
#include <cstdio>

#include "platform/scenegraph/SceneObjectGroup.h"
#include "platform/scenegraph/SceneTexture.h"
#include "platform/scenegraph/SceneTileLayer.h"
#include "platform/scenegraph/SceneTileMap.h"

using namespace platform;

// Returns null both when the map cannot be loaded and when it lacks something needed. `error` may
// be null and is written only on failure.
std::shared_ptr<TileMapInfo> TileMapInfo::initWithTMXFile(std::string_view name, std::string* error)
{
    std::string reason;
    auto map = SceneTileMap::withTMXFile(name, &reason);
    std::shared_ptr<TileMapInfo> info(new TileMapInfo());
    if (map) {
        info->map_ = map;
        info->walls_ = map->layerNamed("Walls");
        info->dots_ = map->layerNamed("Collectables");
        info->pills_ = map->layerNamed("Pills");
        info->objects_ = map->objectGroupNamed("Objects");
        // Only the first problem is reported. The last branch empties `reason`, because any text
        // left in it counts as failure below.
        if (!info->walls_ || !info->dots_ || !info->pills_)
            reason = "lacks one of the layers \"Walls\", \"Collectables\" and \"Pills\"";
        else if (!info->objects_)
            reason = "lacks the object group \"Objects\"";
        else if (!(map->tileSize().width > 0) || !(map->tileSize().height > 0))
            reason = "has no tile size";
        else
            reason.clear();
        if (!reason.empty()) {
            const std::string message = "TileMapInfo: \"" + std::string(name) + "\": " + reason;
            std::fprintf(stderr, "%s\n", message.c_str());
        }
    }
    if (!map || !reason.empty()) {
        if (error)
            *error = reason;
        return nullptr;
    }
    info->columns_ = static_cast<int>(map->mapSize().width);
    info->rows_ = static_cast<int>(map->mapSize().height);
    info->tileSize_ = map->tileSize();
    for (const auto& layer : {info->walls_, info->dots_, info->pills_})
        if (layer->texture())
            layer->texture()->setAntiAliasTexParameters();
    return info;
}

bool TileMapInfo::isWallAtTileCoordinate(TileCoordinate tile) const
{
    // Outside the map counts as wall, and testing that first keeps the layer from being read out
    // of range.
    return !isInside(tile) || walls_->tileGIDAt(tile.x, tile.y) != 0;
}

bool TileMapInfo::isCollectableAtTileCoordinate(TileCoordinate tile) const
{
    return isInside(tile) && (dots_->tileGIDAt(tile.x, tile.y) != 0 || pills_->tileGIDAt(tile.x, tile.y) != 0);
}

bool TileMapInfo::isDotAtTileCoordinate(TileCoordinate tile) const
{
    return isInside(tile) && dots_->tileGIDAt(tile.x, tile.y) == dotGid;
}

bool TileMapInfo::isPillAtTileCoordinate(TileCoordinate tile) const
{
    return isInside(tile) && pills_->tileGIDAt(tile.x, tile.y) == pillGid;
}

void TileMapInfo::clearCollectableAtTileCoordinate(TileCoordinate tile)
{
    if (!isInside(tile))
        return;
    dots_->removeTileAt(tile.x, tile.y);
    pills_->removeTileAt(tile.x, tile.y);
}

// Needs an open neighbour both sideways and up or down, so a plain corner counts but a straight
// corridor does not.
bool TileMapInfo::isIntersectionAtTileCoordinate(TileCoordinate tile) const
{
    const bool across = isNavigableAtTileCoordinate({tile.x - 1, tile.y}) || isNavigableAtTileCoordinate({tile.x + 1, tile.y});
    const bool along = isNavigableAtTileCoordinate({tile.x, tile.y - 1}) || isNavigableAtTileCoordinate({tile.x, tile.y + 1});
    return across && along;
}

// With 10 rows of 8 by 8 tiles, tile {0, 0} has its centre at (4, 76).
Point TileMapInfo::tileCenterAtTileCoordinate(TileCoordinate tile) const
{
    return {(static_cast<float>(tile.x) + 0.5f) * tileSize_.width,
            (static_cast<float>(rows_ - tile.y) - 0.5f) * tileSize_.height};
}

TileCoordinate TileMapInfo::tileCoordinateForPosition(Point p) const
{
    // floor() sends x = -1 to column -1, outside the map; a plain cast would give column 0.
    return {static_cast<int>(std::floor(p.x / tileSize_.width)),
            rows_ - static_cast<int>(std::floor(p.y / tileSize_.height)) - 1};
}

bool TileMapInfo::areAllCollectablesTaken() const { return collectablesLeft() == 0; }

int TileMapInfo::collectablesLeft() const { return dots_->tileCount() + pills_->tileCount(); }

bool TileMapInfo::tileCoordinateIsInBox(TileCoordinate tile)
{
    return tile.x >= 10 && tile.x <= 17 && tile.y >= 12 && tile.y <= 16;
}

// Probes half a tile to each side and snaps to the tile's centre on the blocked axis. The vertical
// probes use the corrected x.
Point TileMapInfo::resolveCollision(Point p) const
{
    const Point centre = tileCenterAtSpritePosition(p);
    const float hw = tileSize_.width / 2, hh = tileSize_.height / 2;
    if (isWallAtSpritePosition({p.x - hw, p.y}) || isWallAtSpritePosition({p.x + hw, p.y}))
        p.x = centre.x;
    if (isWallAtSpritePosition({p.x, p.y - hh}) || isWallAtSpritePosition({p.x, p.y + hh}))
        p.y = centre.y;
    return p;
}
