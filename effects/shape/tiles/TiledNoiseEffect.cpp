/*
 * Uploads a random map once and then animates it through the displacement matrix alone, so a frame
 * costs no new texture.
 */
#include "effects/shape/tiles/TiledNoiseEffect.h"

#include <cmath>

#include "effects/shape/tiles/MapBinding.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TiledNoiseEffect, TiledDisplacementEffect);

TileMap TiledNoiseEffect::buildMap(const RandomSource& random) {
    TileMap map(side, {0, 0, 0, 0});
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const std::int32_t value = random();
            // Two separate bytes of one random value serve as the two offsets.
            map.set(column, row, tileTexel(value & 0xff, (value >> 8) & 0xff));
        }
    return map;
}

Mat3 TiledNoiseEffect::displacementMatrixAt(float t, float tilesAcross) {
    // The translation is minus half the scale, so a channel of 0.5 stays unshifted at any
    // strength. At t = 0 the x strength is full and the y strength zero.
    const float c = std::cos(t), s = std::sin(1.5f * t);
    return displacement::scaleTranslateMatrix(2 * c / tilesAcross, 2 * s / tilesAcross, -c / tilesAcross,
                                              -s / tilesAcross);
}

void TiledNoiseEffect::loadDisplacementTexture() {
    if (!mapMissing()) return;
    uploadMap(buildMap(processRandom()));
}

void TiledNoiseEffect::loadAttribs() {
    setMoving(false);
    TiledDisplacementEffect::loadAttribs();
    if (!shader() || !textureLoaded()) return;
    // Must follow the base call, which sets the same uniform.
    displacement::setMatrix3(*shader(), "displacementMatrix", displacementMatrixAt(t(), maxX() * divisions()));
}
