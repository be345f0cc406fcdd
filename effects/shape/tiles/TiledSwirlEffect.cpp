/*
 * Fills one fixed offset map and uploads it when the base class reports it missing.
 */
#include "effects/shape/tiles/TiledSwirlEffect.h"

#include <cmath>

VANTOR_REGISTER_CLASS(TiledSwirlEffect, TiledDisplacementEffect);

TileMap TiledSwirlEffect::buildMap() {
    TileMap map(side, {0, 0, 0, 0});
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float x = static_cast<float>(i - 32) / 32, y = static_cast<float>(j - 32) / 32;
            const float b = std::sqrt(x * x + y * y);
            // Only the angle changes, the radius stays: at (0.5, 0) the turn is 0.48, which stores
            // 128 - 7 = 121 and 128 + 29 = 157.
            const float angle = std::atan2(y, x) + (b <= 0.98f ? 0.98f - b : 0.0f);
            map.set(i, j, tileTexel(128 + static_cast<int>((b * std::cos(angle) - x) * 127),
                                    128 + static_cast<int>((b * std::sin(angle) - y) * 127)));
        }
    return map;
}

void TiledSwirlEffect::loadDisplacementTexture() {
    if (!mapMissing()) return;
    uploadMap(buildMap());
}
