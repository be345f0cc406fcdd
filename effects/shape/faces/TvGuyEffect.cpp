/*
 * Registers a picture face with its scene variants and touch setup, and applies its scene after
 * the base setup.
 */
#include "effects/shape/faces/TvGuyEffect.h"

VANTOR_REGISTER_CLASS(TvGuyEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<TvGuyEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void TvGuyEffect::setup() {
    PictureEffect::setup();
    applyScene("TvGuyEffect");
}
