/*
 * Swings the spin between -1.8 and 1.8 about every 2.1 seconds by overwriting it each frame, and
 * passes on only the zoom of a pinch.
 */
#include "effects/shape/warps/OuterSwirlEffect.h"

#include <cmath>

VANTOR_REGISTER_CLASS(OuterSwirlEffect, SwirlEffect);

void OuterSwirlEffect::setup() {
    SwirlEffect::setup();
    setRadius(0.4f);
    setOuter(true);
}

void OuterSwirlEffect::loadAttribs() {
    SwirlEffect::loadAttribs();
    setSpin(1.8f * std::sin(3 * t()));
}

void OuterSwirlEffect::rotateBy(float /*rotation*/, float zoom) { SwirlEffect::rotateBy(0, zoom); }
