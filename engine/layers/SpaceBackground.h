#pragma once

#include <array>

#include "engine/layers/StarFieldBackground.h"

// White stars falling through black, in clip coordinates: x across the view (-1 .. 1), y placed
// over twice the view's height (-2 .. 2) so that stars keep falling in from above; every star
// falls 0.6 views a second.
class SpaceBackground : public StarFieldBackground {
public:
    static constexpr float fallPerSecond = 0.6f;

    // Places every star, so that the first frames are not one clump in the middle.
    void setup() override;
    void createShader() override;
    float pointSize() const override;

    // x, y of each star.
    const std::array<float, 2 * starCount>& stars() const { return stars_; }

protected:
    void place(int slot) override;
    void move(float dt) override;
    const float* vertices() const override { return stars_.data(); }
    int vertexComponents() const override { return 2; }

private:
    std::array<float, 2 * starCount> stars_{};
};
