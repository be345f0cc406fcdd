#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenegraph/SceneNode.h"

namespace platform {

class SceneObjectGroup;
class SceneTileLayer;

// A tile map read from a TMX file: orthogonal, one tileset picture (with margin, spacing and
// first id), tile layers with CSV data, object groups and map properties. The layers are the
// map node's children in file order; the node's size is the map's in pixels, origin lower left.
//
// A map that cannot be read or parsed, is not orthogonal, lacks its tileset, its picture or any
// tile layer, holds layer data of the wrong size, a tile id past the tileset, base64 or
// compressed data gives nullptr, with the file and the reason in `error` and on the standard
// error. Loading needs the GL lock (the tileset's texture).
class SceneTileMap : public SceneNode {
public:
    // Maps larger than this many tiles a layer are refused.
    static constexpr int maxTilesPerLayer = 1 << 18;

    static std::shared_ptr<SceneTileMap> withTMXFile(std::string_view bundleName, std::string* error = nullptr);
    // The same from the file's text; `mapName` names it in messages.
    static std::shared_ptr<SceneTileMap> withTMXText(std::string_view text, std::string_view mapName,
                                                     std::string* error = nullptr);

    SceneTileMap(Size mapSize, Size tileSize);
    ~SceneTileMap() override;

    // Columns × rows.
    Size mapSize() const { return mapSize_; }
    // One tile's size in pixels.
    Size tileSize() const { return tileSize_; }
    std::shared_ptr<SceneTileLayer> layerNamed(std::string_view name) const;
    const SceneObjectGroup* objectGroupNamed(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& properties() const { return properties_; }

private:
    friend struct SceneTileMapReader;

    Size mapSize_;
    Size tileSize_;
    std::vector<std::shared_ptr<SceneTileLayer>> layers_;
    std::vector<std::unique_ptr<SceneObjectGroup>> objectGroups_;
    std::map<std::string, std::string, std::less<>> properties_;
};

} // namespace platform
