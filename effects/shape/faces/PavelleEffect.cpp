/*
 * Registers the gentleman's portrait for effect groups; its setup takes picture, mask and holes
 * from the named scene.
 */
#include "effects/shape/faces/PavelleEffect.h"

VANTOR_REGISTER_CLASS(PavelleEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<PavelleEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void PavelleEffect::setup() {
    PictureEffect::setup();
    applyScene("PavelleEffect");
}
