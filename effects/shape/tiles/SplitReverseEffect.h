#pragma once

#include <cmath>

#include "engine/effect/StandardEffect.h"

// Vertical strips, each showing its own part of the picture mirrored; the strip count breathes
// between 2 and 160 until a pinch takes over (2 … 400). A tap freezes the clock.
class SplitReverseEffect : public StandardEffect {
public:
    static constexpr float minGrid = 2;
    static constexpr float maxGrid = 400;

    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point) override { stopped_ = !stopped_; }
    void dragToPoint(platform::Point) override {}
    void rotateBy(float rotation, float zoom) override;
    void returnToMenu() override { animated_ = 1; }
    bool needInterFrames() override { return true; }

    // Whole strips across for a grid value over half extent maxX.
    static float stripsAcross(float grid, float maxX) { return std::floor(grid * maxX); }

    float grid() const { return grid_; }
    void setGrid(float grid) { grid_ = grid; }
    bool animated() const { return animated_ != 0; }

private:
    float animated_ = 1;
    float grid_ = 2;
    float tt_ = 0;
    bool stopped_ = false;
};
