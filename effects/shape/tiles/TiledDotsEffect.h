#pragma once

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"
#include "engine/effect/MultiEffectChild.h"

// Flat-coloured dots (discs of radius 4 texels, or 9 × 9 squares), each filled with one colour of
// the picture; between them the background shows. A tap halts or restarts the sliding grid; a
// drag does nothing, so it is not taken for taps. Two variants: discs, then squares.
class TiledDotsEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 32;
    static constexpr int dots = 300;

    explicit TiledDotsEffect(bool squares = false) : squares_(squares) {}

    void loadDisplacementTexture() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point /*point*/) override {}

    bool squares() const { return squares_; }

    static EffectList multiEffectList(const std::string& receiver);
    static TileMap buildMap(bool squares, const RandomSource& random);

private:
    bool squares_;
};
