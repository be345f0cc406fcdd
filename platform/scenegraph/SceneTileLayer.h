#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenegraph/SceneNode.h"
#include "platform/scenegraph/SceneVertex.h"

namespace platform {

class SceneTexture;

// The one picture a map's tiles come from: tiles of tileSize in a grid inside the picture, with
// `margin` pixels round the grid and `spacing` between tiles, numbered from firstGid left to
// right, top to bottom.
struct SceneTileset {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    int margin = 0;
    int spacing = 0;
    std::string imageSource;
    int imageWidth = 0;
    int imageHeight = 0;
    int columns = 0;
    int tileCount = 0;
    std::shared_ptr<SceneTexture> texture;

    bool holds(std::uint32_t gid) const { return gid >= firstGid && gid - firstGid < static_cast<std::uint32_t>(tileCount); }
    // The tile's rectangle in the picture's pixels (origin top left).
    Rect rectForGid(std::uint32_t gid) const;
};

// One layer of a tile map: a grid of tile ids (0 for none), column x from the left and row y
// from the top, drawn in one draw with the tile program. Positions are in the map's pixels with
// the origin at the map's lower left.
class SceneTileLayer : public SceneNode {
public:
    SceneTileLayer(std::string name, int columns, int rows, Size mapTileSize, std::vector<std::uint32_t> gids,
                   std::shared_ptr<const SceneTileset> tileset);

    const std::string& name() const { return name_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // 0 outside the layer or where it has no tile.
    std::uint32_t tileGIDAt(int x, int y) const;
    // Does nothing outside the layer.
    void removeTileAt(int x, int y);
    // Tiles left in the layer.
    int tileCount() const { return tileCount_; }
    // The lower left corner of a tile in layer space.
    Point positionAt(int x, int y) const;
    const std::shared_ptr<SceneTexture>& texture() const;
    const SceneTileset& tileset() const { return *tileset_; }

    void draw() override;

private:
    void rebuildVertices();

    std::string name_;
    int columns_;
    int rows_;
    Size mapTileSize_;
    std::vector<std::uint32_t> gids_;
    std::shared_ptr<const SceneTileset> tileset_;
    int tileCount_ = 0;
    bool verticesDirty_ = true;
    std::vector<SceneVertex> vertices_;
};

} // namespace platform
