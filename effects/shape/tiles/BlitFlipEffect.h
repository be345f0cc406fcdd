#pragma once

#include "effects/shape/tiles/BlitSchedule.h"
#include "engine/effect/StandardEffect.h"

// The blitter's scheme mirroring the picture: the halves of every strip slide past each other,
// then the same with strips half as wide, down to one point; then the other axis.
class BlitFlipEffect : public StandardEffect {
public:
    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point) override { stopped_ = !stopped_; }
    void dragToPoint(platform::Point) override {}
    void returnToMenu() override { stopped_ = false; }
    bool needInterFrames() override { return true; }

    // One step of the levels for a view of `size` points.
    void step(float dt, platform::Size size);
    // u mirrored (u → 1 − u) and/or v mirrored.
    static Mat3 mirror(bool u, bool v);

    const BlitSchedule& schedule() const { return schedule_; }
    bool flippingX() const { return flippingX_; }
    bool flippedX() const { return flippedX_; }
    bool flippedY() const { return flippedY_; }

private:
    BlitSchedule schedule_;
    bool stopped_ = false;
    bool flippingX_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;
};
