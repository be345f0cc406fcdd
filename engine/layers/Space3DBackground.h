#pragma once

#include <array>

#include "engine/layers/StarFieldBackground.h"

// White stars flying towards the viewer through black: placed 15 to 20 units away over ten times
// the view's extents and seen through a perspective of a quarter turn's vertical field (near 1,
// far 20), coming 6 units closer a second.
class Space3DBackground : public StarFieldBackground {
public:
    static constexpr float approachPerSecond = 6;

    void createShader() override;
    float pointSize() const override;

    // x, y, -z of each star (the vertices as drawn).
    const std::array<float, 3 * starCount>& stars() const { return stars_; }
    // The projection for the current extents (before the flip for the screen).
    Mat4 projection() const;

protected:
    void place(int slot) override;
    void move(float dt) override;
    const float* vertices() const override { return stars_.data(); }
    int vertexComponents() const override { return 3; }
    void loadPointMatrix() override;

private:
    std::array<float, 3 * starCount> stars_{};
};
