#pragma once

#include "engine/effect/StandardEffect.h"

// The vertical-band stretch of VerticalPinchEffect worked out per fragment: the fragment at
// effect point p shows (p.x (0.75 + 0.25 cos 5 p.y), p.y). Its pinch, radius and centre are kept
// but the program does not use them. Not offered in the effect list; made by name.
class OldPinchEffect : public StandardEffect {
public:
    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    float pinch() const { return pinch_; }
    float radius() const { return radius_; }
    platform::Point center() const { return center_; }

private:
    float pinch_ = 0;
    float radius_ = 0;
    platform::Point center_;
};
