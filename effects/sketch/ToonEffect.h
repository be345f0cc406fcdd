#pragma once

#include "engine/effect/StandardEffect.h"

// A cartoon: the colours posterised to ten levels, black wherever the red channel has a strong
// Sobel edge. The user may zoom and pan it.
class ToonEffect : public StandardEffect {
public:
    static constexpr float threshold = 0.2f;
    static constexpr float quantizationLevels = 10;
    static constexpr float texelWidth = 1.0f / 640;
    static constexpr float texelHeight = 1.0f / 960;

    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    bool zoomable() override { return true; }
};
