/*
 * Overrides the inherited spin with 4.5 sin(1.5 t), a swing of about 4.2 s, before
 * SwirlEffect::draw reads it.
 */
#include "effects/shape/warps/RotatingSwirlEffect.h"

#include <cmath>

VANTOR_REGISTER_CLASS(RotatingSwirlEffect, SwirlEffect);

void RotatingSwirlEffect::loadAttribs() {
    SwirlEffect::loadAttribs();
    setSpin(4.5f * std::sin(1.5f * t()));
    setRadius(2);
}

void RotatingSwirlEffect::rotateBy(float /*rotation*/, float zoom) { SwirlEffect::rotateBy(0, zoom); }
