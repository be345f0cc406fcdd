#pragma once

#include "engine/layers/Background.h"

// A colour wheel centred in the view, reaching its corners, turning through every hue every 5
// seconds.
class RainbowRadialBackground : public Background {
public:
    static constexpr int spokes = 80;

    void createShader() override;
    void draw() override;
};
