#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform {

// The ways a swipe may go; a recogniser may accept several.
struct SwipeDirection {
    enum : unsigned { Right = 1u << 0, Left = 1u << 1, Up = 1u << 2, Down = 1u << 3 };
};

// Recognises (discretely) a quick one-finger drag: at least minimumDistance along one of its
// directions within maximumDuration of the finger coming down, mostly along that axis. A slower,
// shorter or slanting drag fails, leaving the touches to others. Time is the current Clock's.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float minimumDistance = 50;
    static constexpr double maximumDuration = 0.5;
    // The movement across the direction may be at most this share of the movement along it.
    static constexpr float maximumSlant = 0.5f;

    using GestureRecognizer::GestureRecognizer;

    unsigned direction() const { return directions_; }
    void setDirection(unsigned directions) { directions_ = directions; }
    // The direction it recognised, or 0.
    unsigned recognizedDirection() const { return recognized_; }

protected:
    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;
    void didReset() override;

private:
    // The accepted direction the drag so far went, or 0.
    unsigned directionOf(Point translation) const;

    unsigned directions_ = SwipeDirection::Right;
    unsigned recognized_ = 0;
    Point start_;
    double startTime_ = 0;
    bool down_ = false;
};

} // namespace platform
