// Tile maps (TMX) of the maze and platform games: the map, its tileset, layers and object groups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "SceneBundle.h"
#include "platform/scenegraph/SceneTileLayer.h"
#include "platform/scenegraph/SceneTileMap.h"

// The bundle must be ready before the first map, whose tileset may name one of its pictures.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::prepareSceneBundle();
    return 0;
}

// Parses the input as a map, then visits every cell of the layer "Ground". Positions are asked for
// non-empty tiles alone, as a tile number of 0 means no tile.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto map = platform::SceneTileMap::withTMXText(text, "fuzz.tmx", &error);
    if (!map)
        return 0;
    if (auto layer = map->layerNamed("Ground"))
        for (int y = 0; y < layer->rows(); ++y)
            for (int x = 0; x < layer->columns(); ++x)
                if (layer->tileGIDAt(x, y) != 0)
                    (void)layer->positionAt(x, y);
    (void)map->objectGroupNamed("Objects");
    return 0;
}
