#pragma once

#include <array>
#include <cstdint>

#include "engine/layers/Background.h"
#include "engine/layers/StarCycle.h"

// White stars falling through black, in clip coordinates: x across the view (-1 .. 1), y placed
// over twice the view's height (-2 .. 2) so that stars keep falling in from above. One slot is
// placed anew every 0.015 s (StarCycle); every star falls 0.6 views a second.
class SpaceBackground : public Background {
public:
    static constexpr int starCount = StarCycle::starCount;
    static constexpr float fallPerSecond = 0.6f;

    // Places every star, so that the first frames are not one clump in the middle.
    void setup() override;
    void createShader() override;
    void draw() override;

    // x, y of each star.
    const std::array<float, 2 * starCount>& stars() const { return stars_; }
    const StarCycle& cycle() const { return cycle_; }
    float pointSize() const;

private:
    void place(int slot);
    // Once per frame of the effect clock, however often the frame draws this background.
    void fall();

    std::array<float, 2 * starCount> stars_{};
    StarCycle cycle_;
    std::int64_t fallenFrame_ = -1;
};
