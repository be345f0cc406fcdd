#pragma once

#include "engine/effect/StandardEffect.h"

// Each channel black or full against a threshold that swings between 0 and 1 every 1.5 seconds;
// a finger sets it from its height and a flick swings it on at the flick's speed.
class ThresholdEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    float threshold() const { return threshold_; }
    float thresholdVel() const { return thresholdVel_; }

private:
    float threshold_ = 0;
    float thresholdVel_ = 0;
};
