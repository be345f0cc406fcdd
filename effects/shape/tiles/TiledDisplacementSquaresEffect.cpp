/*
 * Builds a map of randomly placed squares with random offsets when the texture is empty, and
 * leaves the drawing to the base class.
 */
#include "effects/shape/tiles/TiledDisplacementSquaresEffect.h"

VANTOR_REGISTER_CLASS(TiledDisplacementSquaresEffect, TiledDisplacementEffect);

TileMap TiledDisplacementSquaresEffect::buildMap(const RandomSource& random) {
    // Byte 128 decodes to about 0.004 of a tile, the nearest to no shift.
    TileMap map(side, tileTexel(128, 128));
    for (int s = 0; s < squares; ++s) {
        // Reduced before the offsets are added: a raw value near 2^31 would overflow.
        const int x = random() % side;
        const int y = random() % side;
        // Gives 113 … 142, which is 128 - 15 to 128 + 14.
        const int red = 113 + random() % 30;
        const int green = 113 + random() % 30;
        // Inclusive bounds make 9 × 9 texels; later squares overwrite earlier ones.
        for (int i = 0; i <= 8; ++i)
            for (int k = 0; k <= 8; ++k) map.setWrapped(x + i, y + k, tileTexel(red, green));
    }
    return map;
}

void TiledDisplacementSquaresEffect::setup() {
    TiledDisplacementEffect::setup();
    setDivisions(4);
}

void TiledDisplacementSquaresEffect::loadDisplacementTexture() {
    if (!mapMissing()) return;
    uploadMap(buildMap(processRandom()));
}

void TiledDisplacementSquaresEffect::tapAtPoint(platform::Point /*point*/) { setMoving(!moving()); }
