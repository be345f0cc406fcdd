/*
 * Registers the garden portrait's variants and touch handling; setup fills the base class from the
 * scene so named.
 */
#include "effects/shape/faces/MarigoldeEffect.h"

VANTOR_REGISTER_CLASS(MarigoldeEffect, PictureEffect)
    .classOperation(multiEffectListOperationName, pictureSceneVariants<MarigoldeEffect>())
    .classOperation(multiEffectSetupOperationName, pictureSceneTouches());

void MarigoldeEffect::setup() {
    PictureEffect::setup();
    applyScene("MarigoldeEffect");
}
