/*
 * Measures the time between passes; shouldSkipFrame only reads the shared values, and passAccepted
 * updates them.
 */
#include "app/RecordingPacing.h"

#include <algorithm>

bool RecordingPacing::shouldSkipFrame(double now) const {
    return (now - lastTime_) + accumError_ < minFrameDuration_;
}

std::optional<float> RecordingPacing::passAccepted(double now) {
    std::optional<float> step;
    const double last = lastTime_;
    // Zero means no earlier pass, so the first one leaves the carried error alone.
    if (last != 0) {
        const float dt = static_cast<float>(std::min(now - last, maxTimeStep));
        const float minimum = minFrameDuration_;
        // With a minimum of 0.025, a pass after 0.04 s raises an error of 0 to 0.015, so one 0.012
        // s later is accepted.
        accumError_ = std::max(accumError_ + dt - minimum, -minimum);
        step = dt;
    }
    lastTime_ = now;
    return step;
}
