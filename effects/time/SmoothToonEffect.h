#pragma once

#include "engine/effect/GaussianBlurEffect.h"

// A cartoon of the lightly smoothed picture: posterized colours with black outlines where the
// red channel's gradient is steep.
class SmoothToonEffect : public GaussianBlurEffect {
public:
    static constexpr float threshold = 0.2f;
    static constexpr float quantizationLevels = 10;
    static constexpr float texelWidth = 1.0f / 320;
    static constexpr float texelHeight = 1.0f / 480;

    void createCombineShader() override;
    double blurRadius() override { return 2; }
    float blurReduction() override { return 1; }
    void loadAttribsForCombineShader() override;
    bool zoomable() override { return true; }
};
