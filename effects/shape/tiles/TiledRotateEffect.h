#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// The whole tile map turning with time, built anew every frame; a quarter of the usual strength,
// three tiles. Not in the effect list; made by name.
class TiledRotateEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 32;

    void loadAttribs() override;
    void loadDisplacementTexture() override;

    static TileMap buildMap(float t);
};
