/*
 * Registers the base of the warps under StandardEffect by name.
 */
#include "engine/effect/PlainEffect.h"

VANTOR_REGISTER_CLASS(PlainEffect, StandardEffect);
