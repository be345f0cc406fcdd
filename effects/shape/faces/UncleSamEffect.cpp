/*
 * Registers a picture face with its scene variants and touch setup, and applies its scene after
 * the base setup.
 */
#include "effects/shape/faces/UncleSamEffect.h"

VANTOR_REGISTER_CLASS(UncleSamEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<UncleSamEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void UncleSamEffect::setup() {
    PictureEffect::setup();
    applyScene("UncleSamEffect");
}
