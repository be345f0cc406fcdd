#include "engine/layers/StarCycle.h"

#include <algorithm>
#include <cmath>

namespace {

// The slot due `seconds` into a cycle, held within -2 .. starCount so that a clock far off
// cannot overflow the conversion (the answers do not change outside that span).
int slotAt(float seconds) {
    const double slot = std::trunc(static_cast<double>(seconds) / StarCycle::secondsPerSlot);
    return static_cast<int>(std::clamp(slot, -2.0, static_cast<double>(StarCycle::starCount)));
}

} // namespace

StarCycle::Slots StarCycle::advance(float t) {
    if (!std::isfinite(t)) return {};
    if (t < cycleStart_) cycleStart_ = t;
    const int done = slotAt(lastTime_ - cycleStart_);
    const int due = slotAt(t - cycleStart_);
    lastTime_ = t;
    Slots slots;
    if (done >= -1) slots = {done + 1, std::min(due, starCount - 1)};
    if (due >= starCount) cycleStart_ = t;
    return slots;
}
