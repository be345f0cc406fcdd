#pragma once

#include "effects/color/ThermalEffect.h"

// A cyclic false-colour map whose phase moves with time: the colours run through the picture's
// brightness levels. A tap stops the cycling at a phase set by the tap's height; the end of the
// drag after it starts it again.
class HalvricRainbowEffect : public ThermalEffect {
public:
    void setup() override;
    void advanceTime(float dt, std::int64_t frame) override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }
    bool zoomable() override { return false; }

    float phaseVel() const { return phaseVel_; }
    bool dragging() const { return dragging_; }

private:
    float phaseVel_ = 1;
    bool dragging_ = false;
};
