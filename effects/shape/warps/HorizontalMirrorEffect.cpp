#include "effects/shape/warps/HorizontalMirrorEffect.h"

// Only ever a child of the mirror's group; drawn alone it is no group of its own.
VANTOR_REGISTER_CLASS(HorizontalMirrorEffect, MirrorEffect)
    .classOperation(notMultiEffectOperationName, std::function<bool()>([] { return true; }));

HorizontalMirrorEffect::HorizontalMirrorEffect(float count, bool panel) : MirrorEffect(count, panel) { setX(-0.64f); }
