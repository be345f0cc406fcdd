/*
 * Registers a picture face with its scene variants and touch setup, and applies its scene after
 * the base setup.
 */
#include "effects/shape/faces/WrestlerEffect.h"

VANTOR_REGISTER_CLASS(WrestlerEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<WrestlerEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void WrestlerEffect::setup() {
    PictureEffect::setup();
    applyScene("WrestlerEffect");
}
