/*
 * Moves the corners of the quad it is given inwards and shifts them, along a slow circle or
 * towards the finger. Touch handlers record the finger and its direction, and adjustPosition()
 * uses them on the next draw; lock_ guards this shared state.
 */
#include "effects/time/DisplacedBlurEffect.h"

#include <cmath>
#include <numbers>

VANTOR_REGISTER_CLASS(DisplacedBlurEffect, MotionBlurEffect);

namespace {

constexpr float fullTurn = 2 * std::numbers::pi_v<float>;

float wrappedAngle(float angle) {
    // fmod keeps the sign of its argument, so atan2's negative angles need a full turn added: -1
    // becomes about 5.28.
    const float wrapped = std::fmod(angle, fullTurn);
    return wrapped < 0 ? wrapped + fullTurn : wrapped;
}

} // namespace

float DisplacedBlurEffect::angle() const {
    std::lock_guard lock(lock_);
    return angle_;
}

void DisplacedBlurEffect::adjustPosition(std::array<float, 8>& corners) {
    const float x = maxX(), y = maxY();
    const float ex = inset / x, ey = inset / y;
    float dx = 0, dy = 0;
    {
        std::lock_guard lock(lock_);
        const float a = angle_;
        // The angle advances during a drag too, so the circle resumes from the last touch's
        // direction plus the time since.
        angle_ = wrappedAngle(a + dt());
        if (dragging_) {
            // A finger at the right edge gives dx = ex, the same as the circle's furthest point.
            dx = dragPoint_.x / x * ex;
            dy = dragPoint_.y / y * ey;
        } else {
            dx = std::cos(a) * ex;
            dy = std::sin(a) * ey;
        }
    }
    // Lower left, upper left, lower right, upper right: each corner moves in by the inset.
    const float moves[8] = {dx + ex, dy + ey, dx + ex, dy - ey, dx - ex, dy + ey, dx - ex, dy - ey};
    // With dx = ex the right corners stay still and the left ones move in by 2 ex, so the circling
    // shift does not push a corner outwards.
    for (int i = 0; i < 8; ++i) corners[static_cast<std::size_t>(i)] += moves[i];
}

void DisplacedBlurEffect::tapAtPoint(platform::Point point) {
    // A NaN would stay in angle_ from frame to frame, since each angle is built from the last.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    // The extents of the last draw; unit extents before any.
    const float x = maxX() > 0 ? maxX() : 1, y = maxY() > 0 ? maxY() : 1;
    std::lock_guard lock(lock_);
    dragging_ = true;
    dragPoint_ = point;
    angle_ = wrappedAngle(std::atan2(point.y / y, point.x / x));
}

void DisplacedBlurEffect::dragToPoint(platform::Point point) { tapAtPoint(point); }

void DisplacedBlurEffect::dragDoneWithDx(float /*dx*/, float /*dy*/) {
    std::lock_guard lock(lock_);
    dragging_ = false;
}
