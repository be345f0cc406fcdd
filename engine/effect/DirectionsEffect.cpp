/*
 * Registers the class and passes dismissal, with the effect itself, to the current scene services.
 */
#include "engine/effect/DirectionsEffect.h"

#include "engine/effect/EffectSceneServices.h"

VANTOR_REGISTER_CLASS(DirectionsEffect, StandardEffect);

void DirectionsEffect::dismissDirections() { EffectSceneServices::current()->dismissDirections(*this); }
