/*
 * Registers the effect with its variant list and touch setup; setup applies its table row after
 * the base setup.
 */
#include "effects/shape/faces/RosieEffect.h"

VANTOR_REGISTER_CLASS(RosieEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<RosieEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void RosieEffect::setup() {
    PictureEffect::setup();
    applyScene("RosieEffect");
}
