#pragma once

#include "effects/shape/tiles/BlitSchedule.h"
#include "engine/effect/StandardEffect.h"

// The picture turned by quarter turns as a blitter turns a bitmap: the four quadrants of every
// cell slide on by one place, then the same at twice the resolution, down to cells of three
// points, after which the picture stands a quarter turned. A tap freezes it part-way.
class BlitSpinEffect : public StandardEffect {
public:
    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point) override { stopped_ = !stopped_; }
    void dragToPoint(platform::Point) override {}
    void returnToMenu() override { stopped_ = false; }
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // One step of the levels for a view `width` points wide.
    void step(float dt, float width);
    // The turn table on texture coordinates: 1 is (v, 1 − u).
    static Mat3 turn(int quarterTurns);

    const BlitSchedule& schedule() const { return schedule_; }
    int rotation() const { return rotation_; }
    bool stopped() const { return stopped_; }

private:
    BlitSchedule schedule_;
    int rotation_ = 0;
    bool stopped_ = false;
};
