/*
 * Adds phase motion to the thermal look: the velocity is 1 while cycling and 0 from a tap until
 * the drag ends.
 */
#include "effects/color/HalvricRainbowEffect.h"

VANTOR_REGISTER_CLASS(HalvricRainbowEffect, ThermalEffect);

void HalvricRainbowEffect::setup() {
    ThermalEffect::setup();
    phaseVel_ = 1;
    setHalvric(true);
}

void HalvricRainbowEffect::advanceTime(float dt, std::int64_t frame) {
    // Several calls in one frame must move the phase only once.
    if (frame == timeFrame()) return;
    ThermalEffect::advanceTime(dt, frame);
    setPhase(phase() + this->dt() * phaseVel_);
}

void HalvricRainbowEffect::tapAtPoint(platform::Point point) {
    phaseVel_ = 0;
    // A tap at y = 0 gives phase 0.5.
    if (maxY() != 0) setPhase((point.y / maxY() + 1) / 2);
    dragging_ = true;
}

void HalvricRainbowEffect::dragDoneWithDx(float /*dx*/, float /*dy*/) {
    if (dragging_) phaseVel_ = 1;
    dragging_ = false;
}
