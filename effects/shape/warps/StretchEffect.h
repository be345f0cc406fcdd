#pragma once

#include "effects/shape/warps/PinchEffect.h"

// The pinch as a wide bulge: the middle of the picture swells toward the edges.
class StretchEffect : public PinchEffect {
public:
    // One plain child.
    static EffectList multiEffectList();

    void setup() override;
};
