#pragma once

#include "engine/effect/StandardEffect.h"

// A 4 x 4 grid of the picture's panels, each turning about its vertical axis. Not in the
// effect list.
class RotatingPanelsEffect : public StandardEffect {
public:
    void loadMvpMatrix() override;
    void draw() override;
};
