/*
 * Maps black to green at 0.8 and white very nearly to black, using SingleColorEffect's two-colour
 * matrix.
 */
#include "effects/color/NightVisionEffect.h"

#include "effects/color/SingleColorEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(NightVisionEffect, XrayEffect);

void NightVisionEffect::setColors() { SingleColorEffect::loadColorForShader(*shader(), {0, 0.8f, 0}, {0, 0, 0}); }
