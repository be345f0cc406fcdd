/*
 * Scatters dots over a transparent map, wrapped at its edges so that they continue in the next
 * tile. Where dots overlap, the later one wins.
 */
#include "effects/shape/tiles/TiledDotsEffect.h"

#include <cmath>

#include "platform/foundation/ClassRegistry.h"

VANTOR_REGISTER_CLASS(TiledDotsEffect, TiledDisplacementEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&TiledDotsEffect::multiEffectList));

EffectList TiledDotsEffect::multiEffectList(const std::string& /*receiver*/) {
    return {std::make_shared<TiledDotsEffect>(false), std::make_shared<TiledDotsEffect>(true)};
}

TileMap TiledDotsEffect::buildMap(bool squares, const RandomSource& random) {
    TileMap map(side, {0, 0, 0, 0});
    for (int d = 0; d < dots; ++d) {
        // Reduced before the offsets are added: a raw value near 2^31 would overflow.
        const int x = random() % side;
        const int y = random() % side;
        for (int i = 0; i <= 8; ++i)
            for (int k = -4; k <= 4; ++k) {
                // The centre is i = 4, k = 0: distance 4 still counts, while the corner i = 0, k =
                // 4 at 5.66 is dropped.
                if (!squares && std::sqrt(static_cast<float>((i - 4) * (i - 4) + k * k)) > 4) continue;
                // The offset undoes the position inside the dot, so its texels all sample near one
                // place: i = 8 gives 128 - 31 = 97, about 7.8 texels back.
                map.setWrapped(x + i, y + k + 4, tileTexel(128 - i * 127 / 32, 128 - (k + 4) * 127 / 32));
            }
    }
    return map;
}

void TiledDotsEffect::loadDisplacementTexture() {
    if (!mapMissing()) return;
    uploadMap(buildMap(squares_, processRandom()));
}

void TiledDotsEffect::tapAtPoint(platform::Point /*point*/) { setMoving(!moving()); }
