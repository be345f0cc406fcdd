/*
 * Registers the statue picture for effect groups and, after the base setup, applies its scene by
 * name.
 */
#include "effects/shape/faces/LibertyEffect.h"

VANTOR_REGISTER_CLASS(LibertyEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<LibertyEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void LibertyEffect::setup() {
    PictureEffect::setup();
    applyScene("LibertyEffect");
}
