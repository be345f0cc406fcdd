/*
 * Registers the strongman picture; its named scene supplies both the variants' layout and the
 * touch rule for groups.
 */
#include "effects/shape/faces/MuscleManEffect.h"

VANTOR_REGISTER_CLASS(MuscleManEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<MuscleManEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void MuscleManEffect::setup() {
    PictureEffect::setup();
    applyScene("MuscleManEffect");
}
