#pragma once

#include "engine/effect/StandardEffect.h"

// Rings running out from a centre, as on water; a tap moves the centre. Distances are measured
// in picture coordinates, so on a view that is not square the rings stretch along the longer side.
class RippleEffect : public StandardEffect {
public:
    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;

    // In picture coordinates.
    platform::Point center() const { return center_; }

private:
    platform::Point center_{0.5f, 0.5f};
};
