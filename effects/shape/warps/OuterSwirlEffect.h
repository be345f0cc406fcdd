#pragma once

#include "effects/shape/warps/SwirlEffect.h"

// The outside of a small circle swirling back and forth; the inside stays still. A pinch sizes
// the circle; rotating does nothing.
class OuterSwirlEffect : public SwirlEffect {
public:
    void setup() override;
    void loadAttribs() override;
    void rotateBy(float rotation, float zoom) override;
    bool needInterFrames() override { return true; }
};
