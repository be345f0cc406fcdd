#pragma once

#include "effects/shape/warps/SwirlEffect.h"

// A swirl wider than the effect area turning back and forth. Its radius is 2 again at every
// frame, so a pinch shows only until the next one; rotating does nothing.
class RotatingSwirlEffect : public SwirlEffect {
public:
    void loadAttribs() override;
    void rotateBy(float rotation, float zoom) override;
    bool needInterFrames() override { return true; }
};
