/*
 * Registers a picture face with its scene variants and touch setup, and applies its scene after
 * the base setup.
 */
#include "effects/shape/faces/SphinxEffect.h"

VANTOR_REGISTER_CLASS(SphinxEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<SphinxEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void SphinxEffect::setup() {
    PictureEffect::setup();
    applyScene("SphinxEffect");
}
