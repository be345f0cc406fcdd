/*
 * Draws a disc of rings whose edges keep their radius and differ only in angle, which falls evenly
 * from ring to ring. Taps move the centre, and rotateBy changes the radius but never lets it reach
 * zero.
 */
#include "effects/shape/warps/TwistEffect.h"

#include <algorithm>
#include <numbers>

#include "engine/effect/EffectEnvironment.h"

VANTOR_REGISTER_CLASS(TwistEffect, PlainEffect);

std::pair<RingEdge, RingEdge> TwistEffect::ringEdges(int k, int n, float radius) {
    constexpr float quarterTurn = std::numbers::pi_v<float> / 2;
    const float nf = static_cast<float>(n), kf = static_cast<float>(k);
    const float half = radius / 2;
    // With n = 10 and radius 0.8, ring 0 spans 0 to 0.44 and ring 1 spans 0.44 to 0.48. Neighbours
    // share both radius and angle at their common edge, so the picture joins there.
    const float r0 = k == 0 ? 0 : half + half * kf / nf;
    const float r1 = half + half * (kf + 1) / nf;
    return {RingEdge{r0, r0, (1 - kf / nf) * quarterTurn}, RingEdge{r1, r1, (1 - (kf + 1) / nf) * quarterTurn}};
}

void TwistEffect::setup() {
    PlainEffect::setup();
    spin_ = 3.6f;
    radius_ = 0.83f;
    center_ = {0, 0};
    outer_ = false;
}

void TwistEffect::draw() {
    StandardEffect::draw();
    if (!shader()) return;
    int rings = fullScreen() ? 20 : 10;
    if (radius_ > 1 && !EffectEnvironment::current()->isPhone()) rings *= 2;
    drawRings(*this, RingSegments(fullScreen() ? 100 : 40), center_, rings,
              [&](int k) { return ringEdges(k, rings, radius_); });
}

void TwistEffect::rotateBy(float rotation, float zoom) {
    spin_ += 5 * rotation;
    radius_ = std::max(0.01f, radius_ + zoom / 2);
}
