#pragma once

#include "engine/effect/GaussianBlurEffect.h"

// A shadowy soften: each channel the darker of the sharp picture and its blurred copy.
class MinBlurEffect : public GaussianBlurEffect {
public:
    void createCombineShader() override;
};
