/*
 * Scatters short random lines over a repeating offset map and uploads the map when the base class
 * has none. A changed width first flushes the old texture, and the map is then built at a side
 * derived from the width in pixels.
 */
#include "effects/shape/tiles/TiledStrokesEffect.h"

#include <cmath>
#include <numbers>

#include "engine/render/Texture.h"

VANTOR_REGISTER_CLASS(TiledStrokesEffect, TiledDisplacementEffect);

// Doubles from 64 until the side reaches a fifth of the width: 1080 pixels want 216 and get 256,
// while zero or less gets 64.
int TiledStrokesEffect::sideForWidth(float pixels) {
    const int wanted = pixels > 0 ? static_cast<int>(pixels / 5) : 0;
    int side = 64;
    while (side < wanted) side *= 2;
    return side;
}

TileMap TiledStrokesEffect::buildMap(int side, const RandomSource& random) {
    TileMap map(side, {0, 0, 0, 0});
    const int k = side / 128;
    const int strokes = side <= 128 ? 600 : 600 * k;
    const int halfLength = side <= 128 ? 15 : 15 * k;
    const float uniform = 1.0f / 2147483648.0f;
    for (int s = 0; s < strokes; ++s) {
        const int x = random() % side;
        const int y = random() % side;
        const float angle = std::numbers::pi_v<float> / 4 + (static_cast<float>(random()) * uniform - 0.5f) * 0.4f;
        for (int m = -halfLength; m <= halfLength; ++m) {
            const int ox = static_cast<int>(std::cos(angle) * static_cast<float>(m));
            const int oy = static_cast<int>(std::sin(angle) * static_cast<float>(m));
            // Each texel points back to its stroke's centre, hence the minus: at side 64 an ox of
            // 10 stores 128 - 19 = 109.
            map.setWrapped(x + ox, y + oy, tileTexel(128 - ox * 127 / side, 128 - oy * 127 / side));
        }
    }
    return map;
}

void TiledStrokesEffect::loadDisplacementTexture() {
    const float width = stableSize().width;
    if (sizeForTexture() != width) {
        if (displacementTexture()) displacementTexture()->flush();
        setSizeForTexture(width);
    }
    if (!mapMissing()) return;
    setDivisions(5);
    setMoving(false);
    setLinear(false);
    uploadMap(buildMap(sideForWidth(width * scaleFactor()), processRandom()));
}
