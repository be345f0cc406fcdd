/*
 * Registers a picture effect whose variants and touch handling come from the shared scene helpers,
 * and whose setup applies the "AmericanGothicEffect" scene.
 */
#include "effects/shape/faces/AmericanGothicEffect.h"

VANTOR_REGISTER_CLASS(AmericanGothicEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<AmericanGothicEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void AmericanGothicEffect::setup() {
    PictureEffect::setup();
    applyScene("AmericanGothicEffect");
}
