#pragma once

#include "effects/time/UnsharpMaskEffect.h"

// A soft glow: the picture plus 0.7 of its blurred copy.
class BloomEffect : public UnsharpMaskEffect {
public:
    void createRenderShader() override;
};
