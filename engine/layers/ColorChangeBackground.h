#pragma once

#include <array>

#include "engine/layers/Background.h"

// One colour that cycles through red, green and blue and back in about 4.3 seconds of effect time,
// drawn with alpha 0 like the plain colours.
class ColorChangeBackground : public Background {
public:
    void createShader() override;
    void draw() override;

    // The colour at effect time t: each channel a triangle wave a third of a cycle from the next.
    static std::array<float, 3> colorAtTime(float t);
};
