/*
 * Registers the mountain picture, whose type selects the scene variant that setup applies once the
 * base is set up.
 */
#include "effects/shape/faces/MountRushmoreEffect.h"

VANTOR_REGISTER_CLASS(MountRushmoreEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<MountRushmoreEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void MountRushmoreEffect::setup() {
    PictureEffect::setup();
    applyScene("MountRushmoreEffect");
}
