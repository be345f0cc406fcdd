/*
 * Advances the swirl's centre from a stored velocity once a frame, each axis on its own. Set-up,
 * taps and flings write that velocity, and loadAttribs applies it within walls set by the current
 * radius.
 */
#include "effects/shape/warps/MovingSwirlEffect.h"

#include <algorithm>

VANTOR_REGISTER_CLASS(MovingSwirlEffect, SwirlEffect);

void MovingSwirlEffect::glide(float& position, float& velocity, float radius, float extent, float dt) {
    position += velocity * dt;
    if (radius >= extent) {
        position = 0;
        return;
    }
    const float low = radius - extent, high = extent - radius;
    // With radius 0.45 and extent 1 the range is ±0.55: a step to 0.56 flips the velocity and is
    // pulled back to 0.55, so the next step heads inward.
    if (position < low || position > high) {
        velocity = -velocity;
        position = std::clamp(position, low, high);
    }
}

void MovingSwirlEffect::setup() {
    SwirlEffect::setup();
    dx_ = 1.0f;
    dy_ = 1.37f;
    setRadius(0.45f);
}

void MovingSwirlEffect::loadAttribs() {
    SwirlEffect::loadAttribs();
    platform::Point centre = center();
    glide(centre.x, dx_, radius(), maxX(), dt());
    glide(centre.y, dy_, radius(), maxY(), dt());
    setCenter(centre);
}

void MovingSwirlEffect::tapAtPoint(platform::Point point) {
    SwirlEffect::tapAtPoint(point);
    dx_ = dy_ = 0;
}

void MovingSwirlEffect::dragDoneWithDx(float dx, float dy) {
    dx_ = dx;
    dy_ = dy;
}
