#pragma once

#include <memory>

#include "effects/time/MotionBlurEffect.h"
#include "engine/effect/MultiEffectChild.h"

// Shows where the live picture differs from its running average: tinted blue (blue 1), or as
// grey relief around mid grey (blue 0).
class MotionDetectorEffect : public MotionBlurEffect, public MultiEffectChild {
public:
    static std::shared_ptr<MotionDetectorEffect> withBlue(int blue);
    static EffectList multiEffectList();

    void setup() override;
    void createShader() override;
    void loadAttribsForShader(Shader& shader) override;

    int blue() const { return blue_; }

private:
    int blue_ = 1;
};
