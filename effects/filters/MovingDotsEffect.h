#pragma once

#include <vector>

#include "engine/effect/DirectionsEffect.h"

// Thousands of round dots coloured by the picture beneath them bounce around the picture; every
// finger pushes the dots near it away. A menu cell moves only a quarter of them.
// Touches arrive on the main thread holding the GL lock, as draws do.
class MovingDotsEffect : public DirectionsEffect {
public:
    static constexpr int desktopDots = 6000;
    static constexpr int phoneDots = 3000;

    // Position and velocity in effect units.
    struct Dot {
        float x = 0, y = 0, vx = 0, vy = 0;
    };

    void createShader() override;
    bool needInterFrames() override { return true; }
    void setup() override;
    void draw() override;
    bool wantMultiTouch() override { return true; }
    void touch(const platform::Touch& touch, platform::Point point) override;
    void touchMoved(const platform::Touch& touch, platform::Point point) override { this->touch(touch, point); }
    std::string directions() override;

    std::vector<Dot>& dots() { return dots_; }
    // How many dots the next draw shows and moves.
    int activeDotCount() const;

private:
    // One step of a dot: it moves, bounces off the picture's edges and slows down when fast.
    void moveDot(Dot& dot) const;

    std::vector<Dot> dots_;
};
