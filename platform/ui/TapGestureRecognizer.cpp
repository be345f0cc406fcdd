/*
 * Counts fingers down and up, and decides the gesture when the last one lifts, provided none has
 * strayed from where it landed.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace platform {

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches, const UIEvent&) {
    for (const Touch& touch : touches) downLocations_[touch.identity] = touch.location;
    // Adds up over calls, so fingers may land one after another; one too many fails at once.
    fingersSeen_ += int(touches.size());
    if (fingersSeen_ > touchesRequired_) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches, const UIEvent&) {
    if (state() != GestureState::Possible) return;
    for (const Touch& touch : touches) {
        auto down = downLocations_.find(touch.identity);
        if (down == downLocations_.end()) continue;
        Point d = touch.location - down->second;
        if (std::hypot(d.x, d.y) > allowableMovement) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) {
    // The lifting position is checked as a move first, so a finger that jumped without a move
    // event still fails.
    touchesMoved(touches, event);
    if (state() != GestureState::Possible) return;
    fingersUp_ += int(touches.size());
    if (fingersUp_ < fingersSeen_) return;
    int tapCount = touches.empty() ? 1 : touches.front().tapCount;
    // With two taps required, counts of 2 and 4 pass while 1 and 3 fail.
    bool counted = fingersSeen_ == touchesRequired_ && tapCount >= 1 && tapCount % tapsRequired_ == 0;
    setState(counted ? GestureState::Ended : GestureState::Failed);
}

void TapGestureRecognizer::touchesCancelled(const std::vector<Touch>&, const UIEvent&) {
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

// The counts only grow during a gesture, so the next one must start from zero.
void TapGestureRecognizer::didReset() {
    fingersSeen_ = 0;
    fingersUp_ = 0;
    downLocations_.clear();
}

} // namespace platform
