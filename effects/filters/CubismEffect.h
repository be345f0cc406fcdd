#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// A cubist mosaic: a grid of translucent squares, each turned by its own angle and coloured by the
// picture at its centre, builds the picture up; half of the squares turn slowly.
class CubismEffect : public StandardEffect {
public:
    static constexpr int randomNumCount = 100;

    void setup() override;
    void createShader() override;
    void preload() override;
    void draw() override;
    bool zoomable() override { return true; }

    // Angles in radians; each odd entry is the turning rate of the even entry before it.
    const std::array<float, randomNumCount>& randomNums() const { return randomNums_; }

private:
    // Loads the program with the squares' half-diagonal and opacity, blending on.
    void loadSquares(float squareSize, float alpha);
    // Draws the given cells' squares; `centres` holds texture points, two floats a cell.
    void drawSquares(const float* centres, int cells, int angleRow);

    std::array<float, randomNumCount> randomNums_{};
    int angleAttribute_ = -1;
};
