/*
 * Presets PinchEffect with a negative pinch and a wide radius, set after the base setup so that it
 * cannot overwrite them.
 */
#include "effects/shape/warps/StretchEffect.h"

VANTOR_REGISTER_CLASS(StretchEffect, PinchEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return StretchEffect::multiEffectList(); }));

EffectList StretchEffect::multiEffectList() { return {std::make_shared<StretchEffect>()}; }

void StretchEffect::setup() {
    PinchEffect::setup();
    setPinch(-0.8f);
    setRadius(1.7f);
}
