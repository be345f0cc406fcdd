#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// Pulsing smooth noise: a random map whose strength swings through zero and changes sign on
// each axis, with periods 2π and 4π/3. The strength is the full-screen one also in menu cells.
class TiledNoiseEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 32;

    void loadAttribs() override;
    void loadDisplacementTexture() override;

    static TileMap buildMap(const RandomSource& random);
    // The displacement matrix at time t for a tile count a across the view.
    static Mat3 displacementMatrixAt(float t, float tilesAcross);
};
