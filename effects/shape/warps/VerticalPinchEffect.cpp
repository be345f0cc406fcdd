/*
 * Scales each vertex's x by a factor that swings between 0.5 and 1 with its height.
 */
#include "effects/shape/warps/VerticalPinchEffect.h"

#include <cmath>

VANTOR_REGISTER_CLASS(VerticalPinchEffect, PinchEffect);

platform::Point VerticalPinchEffect::shownPoint(platform::Point vertex) const {
    return {vertex.x * (0.75f + 0.25f * std::cos(5 * vertex.y)), vertex.y};
}
