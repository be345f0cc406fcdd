/*
 * Adds up frame time until it passes the level's duration; the overshoot is dropped. Durations
 * fall from 2.6 to about 1.93, then 1.49.
 */
#include "effects/shape/tiles/BlitSchedule.h"

#include <algorithm>

bool BlitSchedule::advance(float dt) {
    buildTimer_ += dt;
    if (buildTimer_ <= dur_) return false;
    grid_ *= 2;
    dur_ = (dur_ - rest) / 1.5f + rest;
    buildTimer_ = 0;
    return true;
}

void BlitSchedule::restart() {
    grid_ = 1;
    dur_ = firstDuration;
    buildTimer_ = 0;
}

float BlitSchedule::moveMin() const { return 0.5f * std::min(buildTimer_ / (dur_ - rest), 1.0f); }
