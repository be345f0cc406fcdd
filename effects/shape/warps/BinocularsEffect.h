#pragma once

#include "effects/shape/warps/LensFan.h"
#include "engine/effect/StandardEffect.h"

// The middle of the picture seen through two round lenses at the sides, their inner half solid
// and their outer half fading out. Nothing is drawn outside the lenses, so the background shows.
class BinocularsEffect : public StandardEffect {
public:
    static constexpr int segments = 36;

    // Lens radius: larger on an area more than 1.4 times as wide as high.
    static float lensRadius(platform::Size size);
    // Lens 0 on the left, 1 on the right.
    static Lens lens(int side, float radius, float maxX, float maxY);

    void createShader() override;
    void draw() override;
};
