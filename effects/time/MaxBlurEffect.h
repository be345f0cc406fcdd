#pragma once

#include "engine/effect/GaussianBlurEffect.h"

// A glow: each channel the brighter of the sharp picture and its blurred copy.
class MaxBlurEffect : public GaussianBlurEffect {
public:
    void createCombineShader() override;
};
