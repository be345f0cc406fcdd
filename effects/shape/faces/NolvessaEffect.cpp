/*
 * Registers this portrait with the shared picture operations and applies its named scene after the
 * base setup.
 */
#include "effects/shape/faces/NolvessaEffect.h"

VANTOR_REGISTER_CLASS(NolvessaEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<NolvessaEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void NolvessaEffect::setup() {
    PictureEffect::setup();
    applyScene("NolvessaEffect");
}
