/*
 * Registers a picture effect with the shared scene variants and touch setup, and applies its
 * "BabyEffect" scene.
 */
#include "effects/shape/faces/BabyEffect.h"

VANTOR_REGISTER_CLASS(BabyEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<BabyEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void BabyEffect::setup() {
    PictureEffect::setup();
    applyScene("BabyEffect");
}
