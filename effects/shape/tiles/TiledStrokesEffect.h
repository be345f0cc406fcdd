#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// Brush strokes: each stroke shows the colour at its centre smeared along a line at about 45
// degrees; between strokes the background shows. Five tiles, still, nearest filtering. The map's
// side follows the stable width, so a new view size builds a new map.
class TiledStrokesEffect : public TiledDisplacementEffect {
public:
    void loadDisplacementTexture() override;

    // The map side for a stable width in pixels: a power of two, at least 64.
    static int sideForWidth(float pixels);
    static TileMap buildMap(int side, const RandomSource& random);
};
