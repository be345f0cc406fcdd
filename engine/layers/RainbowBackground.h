#pragma once

#include "engine/layers/Background.h"

// Horizontal rainbow bands scrolling through a full cycle of hues every 5 seconds.
class RainbowBackground : public Background {
public:
    static constexpr int rows = 40;

    void createShader() override;
    void draw() override;

    // The hue (degrees) at the top of the view at effect time t; each row below adds 9.
    static int startHue(float t);
};
