/*
 * Draws the picture through a colour matrix picked afresh at each loadAttribs call, either the
 * identity or the negative.
 */
#include "effects/color/StrobeEffect.h"

#include <cmath>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(StrobeEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return StrobeEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true);

std::shared_ptr<StrobeEffect> StrobeEffect::withStrobe(bool strobe) {
    auto effect = std::make_shared<StrobeEffect>();
    effect->strobe_ = strobe;
    return effect;
}

EffectList StrobeEffect::multiEffectList() { return {withStrobe(true), withStrobe(false)}; }

void StrobeEffect::createShader() { setShader(Shader::swapColorsShader()); }

void StrobeEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (!shader()) return;
    // The clock folds into one period: t = 0.5 leaves 0.1, below 0.2, so positive; t = 0.7 leaves
    // 0.3, so negative. Without strobe_ the test fails at once and the negative stays.
    const bool positive = strobe_ && std::fmod(t(), period) < period / 2;
    uploadColorMatrix(*shader(), positive ? identityColorMatrix() : negativeColorMatrix());
}
