/*
 * Scales red, green, blue and alpha by one random factor, drawn anew each time loadAttribs runs; a
 * random 0.4 gives 0.5 + 0.5 * 0.4 = 0.7.
 */
#include "effects/color/FlickerEffect.h"

#include "effects/color/ColorMatrix.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(FlickerEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void FlickerEffect::createShader() { setShader(Shader::swapColorsShader()); }

void FlickerEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (!shader()) return;
    const float x = 0.5f + 0.5f * randomFloat();
    uploadColorMatrix(*shader(), {x, 0, 0, 0, 0, x, 0, 0, 0, 0, x, 0, 0, 0, 0, x});
}
