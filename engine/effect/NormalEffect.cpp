/*
 * Registers the zoomable plain picture by name as a StandardEffect.
 */
#include "engine/effect/NormalEffect.h"

VANTOR_REGISTER_CLASS(NormalEffect, StandardEffect);
