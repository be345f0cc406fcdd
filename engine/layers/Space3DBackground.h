#pragma once

#include <array>
#include <cstdint>

#include "engine/layers/Background.h"
#include "engine/layers/StarCycle.h"

// White stars flying towards the viewer through black: placed 15 to 20 units away over ten times
// the view's extents and seen through a perspective of a quarter turn's vertical field (near 1,
// far 20), coming 6 units closer a second. Slots are renewed as in SpaceBackground.
class Space3DBackground : public Background {
public:
    static constexpr int starCount = StarCycle::starCount;
    static constexpr float approachPerSecond = 6;

    void createShader() override;
    void draw() override;

    // x, y, -z of each star (the vertices as drawn).
    const std::array<float, 3 * starCount>& stars() const { return stars_; }
    const StarCycle& cycle() const { return cycle_; }
    float pointSize() const;
    // The projection for the current extents (before the flip for the screen).
    Mat4 projection() const;

private:
    void place(int slot);
    void approach();

    std::array<float, 3 * starCount> stars_{};
    StarCycle cycle_;
    std::int64_t approachedFrame_ = -1;
};
