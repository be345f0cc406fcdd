#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// Scattered squares of the picture, each shifted by up to about 15/127.5 of a tile on each axis
// over an all but unshifted background. Four tiles. A tap halts or restarts the sliding grid; a
// drag does nothing.
class TiledDisplacementSquaresEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 32;
    static constexpr int squares = 40;

    void setup() override;
    void loadDisplacementTexture() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point /*point*/) override {}

    static TileMap buildMap(const RandomSource& random);
};
