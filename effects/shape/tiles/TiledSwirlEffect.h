#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// A swirl inside every tile: 0.98 radians at the tile's centre, falling to none at radius 0.98.
class TiledSwirlEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 64;

    void loadDisplacementTexture() override;
    static TileMap buildMap();
};
