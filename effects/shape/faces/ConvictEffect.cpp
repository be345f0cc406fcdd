/*
 * Registers a picture effect with the shared scene variants and touch setup, and applies its
 * "ConvictEffect" scene.
 */
#include "effects/shape/faces/ConvictEffect.h"

VANTOR_REGISTER_CLASS(ConvictEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<ConvictEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void ConvictEffect::setup() {
    PictureEffect::setup();
    applyScene("ConvictEffect");
}
