#include "engine/effect/DirectionsEffect.h"

VANTOR_REGISTER_CLASS(DirectionsEffect, StandardEffect);
