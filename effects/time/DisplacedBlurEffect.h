#pragma once

#include <mutex>

#include "effects/time/MotionBlurEffect.h"

// A trail that drifts: every frame the history shrinks a little and shifts along a circle (one
// radian a second), or towards the finger while it drags.
class DisplacedBlurEffect : public MotionBlurEffect {
public:
    static constexpr float inset = 0.05f;

    void adjustPosition(std::array<float, 8>& corners) override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needsMotion() override { return false; }

    float angle() const;

private:
    mutable std::mutex lock_;  // dragging_, dragPoint_, angle_: touches and draws
    bool dragging_ = false;
    platform::Point dragPoint_;
    float angle_ = 0;
};
