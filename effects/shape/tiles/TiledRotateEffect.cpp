/*
 * Computes the map from the clock and uploads it in every loadAttribs, without asking mapMissing.
 * The base class then sets the uniforms, and the displacement matrix is replaced by a weaker one.
 */
#include "effects/shape/tiles/TiledRotateEffect.h"

#include <cmath>
#include <numbers>

#include "effects/shape/tiles/MapBinding.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TiledRotateEffect, TiledDisplacementEffect);

TileMap TiledRotateEffect::buildMap(float t) {
    TileMap map(side, {0, 0, 0, 0});
    const float a = std::fmod(t, 2 * std::numbers::pi_v<float>);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            // Texel 16 is the centre; 0 … 31 become -1 … 15/16.
            const float x = static_cast<float>(i - 16) / 16, y = static_cast<float>(j - 16) / 16;
            const float c = std::sqrt(x * x + y * y);
            const float angle = a + std::atan2(y, x);
            // The turned point minus the point itself. A difference is at most about 2.83, or 90
            // after scaling, so the bytes stay within 38 … 218.
            map.set(i, j, tileTexel(128 + static_cast<int>((c * std::cos(angle) - x) * 32),
                                    128 + static_cast<int>((c * std::sin(angle) - y) * 32)));
        }
    return map;
}

void TiledRotateEffect::loadDisplacementTexture() { uploadMap(buildMap(t())); }

void TiledRotateEffect::loadAttribs() {
    // Set before the base call, which reads it for the tile scale.
    setDivisions(3);
    TiledDisplacementEffect::loadAttribs();
    if (!shader() || !textureLoaded()) return;
    const float a = 4 * divisions() * maxX(), b = 4 * divisions() * maxY();
    displacement::setMatrix3(*shader(), "displacementMatrix",
                             displacement::scaleTranslateMatrix(2 / a, 2 / b, -1 / a, -1 / b));
}
