/*
 * Registers the banknote picture with its scene variants and touch rule; setup loads the scene
 * named after the class.
 */
#include "effects/shape/faces/HundredDollarBillEffect.h"

VANTOR_REGISTER_CLASS(HundredDollarBillEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<HundredDollarBillEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void HundredDollarBillEffect::setup() {
    PictureEffect::setup();
    applyScene("HundredDollarBillEffect");
}
