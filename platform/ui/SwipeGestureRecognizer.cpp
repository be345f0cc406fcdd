/*
 * Judges a drag by its total movement from the first touch, and recognises it as soon as it is
 * long and straight enough, without waiting for the finger to lift. The start point and time set
 * in touchesBegan serve the later checks, and didReset makes it ready for the next touch.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "platform/runloop/Clock.h"

namespace platform {

void SwipeGestureRecognizer::touchesBegan(const std::vector<Touch>& touches, const UIEvent&) {
    if (down_ || touches.size() != 1) {
        setState(GestureState::Failed);
        return;
    }
    down_ = true;
    start_ = touches.front().location;
    startTime_ = Clock::current().now();
}

// With the limits in the header, (80, 30) gives Right, as 30 is within half of 80; (80, 50) slants
// too much and gives 0. Positive y is Down.
unsigned SwipeGestureRecognizer::directionOf(Point d) const {
    const float along = std::max(std::fabs(d.x), std::fabs(d.y));
    const float across = std::min(std::fabs(d.x), std::fabs(d.y));
    if (along < minimumDistance || across > along * maximumSlant) return 0;
    unsigned way = 0;
    if (std::fabs(d.x) >= std::fabs(d.y)) way = d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    else way = d.y > 0 ? SwipeDirection::Down : SwipeDirection::Up;
    return (way & directions_) ? way : 0;
}

void SwipeGestureRecognizer::touchesMoved(const std::vector<Touch>& touches, const UIEvent&) {
    if (state() != GestureState::Possible || touches.empty()) return;
    if (Clock::current().now() - startTime_ > maximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    if (unsigned way = directionOf(touches.front().location - start_)) {
        recognized_ = way;
        setState(GestureState::Ended);
    }
}

// The lifting point is judged as well, so a swipe may be completed by it; anything still undecided
// then fails.
void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) {
    touchesMoved(touches, event);
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void SwipeGestureRecognizer::touchesCancelled(const std::vector<Touch>&, const UIEvent&) {
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void SwipeGestureRecognizer::didReset() {
    recognized_ = 0;
    // Left set, this would make the next touch fail at once.
    down_ = false;
}

} // namespace platform
