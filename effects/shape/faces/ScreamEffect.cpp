/*
 * Registers the effect with its variant list and touch setup; setup applies its table row after
 * the base setup.
 */
#include "effects/shape/faces/ScreamEffect.h"

VANTOR_REGISTER_CLASS(ScreamEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<ScreamEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void ScreamEffect::setup() {
    PictureEffect::setup();
    applyScene("ScreamEffect");
}
