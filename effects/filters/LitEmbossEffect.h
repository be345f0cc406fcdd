#pragma once

#include "engine/effect/StandardEffect.h"

// A grey relief lit by a light that bounces around the picture; a tap puts the light under the
// finger and stops it, a flick throws it on with the flick's velocity.
class LitEmbossEffect : public StandardEffect {
public:
    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;

    // The light, in effect units.
    platform::Point center() const { return {static_cast<float>(centerX_), static_cast<float>(centerY_)}; }
    float dx() const { return dx_; }
    float dy() const { return dy_; }

private:
    double centerX_ = 0, centerY_ = 0;
    float dx_ = 0, dy_ = 0;
};
