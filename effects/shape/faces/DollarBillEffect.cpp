/*
 * Registers a picture effect with the shared scene variants and touch setup, and applies its
 * "DollarBillEffect" scene.
 */
#include "effects/shape/faces/DollarBillEffect.h"

VANTOR_REGISTER_CLASS(DollarBillEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<DollarBillEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void DollarBillEffect::setup() {
    PictureEffect::setup();
    applyScene("DollarBillEffect");
}
