#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// The picture wound into a square spiral in every tile: the tile's rows are laid along the
// spiral. A pinch sets the tile count (2 to 160 over the short side) without a new map.
class TiledSpiralEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 64;
    static constexpr float minZoom = 0.125f;
    static constexpr float maxZoom = 10;

    void setup() override;
    void loadDisplacementTexture() override;
    void rotateBy(float rotation, float zoom) override;

    float zoom() const { return zoom_; }

    // The spiral number of every texel (row by row): 0 at the first texel of the first row, along
    // that row, down the last column, back along the last row, up the first column, inwards.
    static std::vector<int> spiralNumbers();
    static TileMap buildMap();

private:
    float zoom_ = 1.8f;
};
