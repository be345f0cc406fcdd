/*
 * Repeats the picture by scaling its texture coordinates with a power of two taken from the
 * effect's time.
 */
#include "effects/shape/tiles/ShampooCommercialEffect.h"

#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ShampooCommercialEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void ShampooCommercialEffect::createShader() { setShader(Shader::shaderWithName("RepeatedTexture")); }

// The whole part of t modulo 7 is the exponent: t = 9.5 leaves 2.5, hence 2 and 4 copies.
float ShampooCommercialEffect::copiesAt(float t) { return std::exp2(std::floor(std::fmod(t, 7.0f))); }

void ShampooCommercialEffect::loadAttribs() {
    const float s = copiesAt(t());
    textureEffectMatrix()[0] = s;
    textureEffectMatrix()[4] = s;
    StandardEffect::loadAttribs();
}
