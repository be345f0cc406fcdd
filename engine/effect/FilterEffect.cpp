/*
 * Registers the class with StandardEffect named as its parent, and adds no behaviour.
 */
#include "engine/effect/FilterEffect.h"

VANTOR_REGISTER_CLASS(FilterEffect, StandardEffect);
