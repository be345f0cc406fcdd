#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// A pixelated ellipse over the otherwise plain picture, to hide a face or a plate: a drag moves
// it, a pinch sizes it, a two-finger turn turns it.
class PixelCensorEffect : public StandardEffect {
public:
    static constexpr float minSize = 0.01f;
    static constexpr float maxSize = 1;
    static constexpr float plainGrid = 1000;
    static constexpr float censorGrid = 20;
    static constexpr int rimPoints = 25;

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    // The fan's centre and rim, in effect units: 26 points.
    std::array<platform::Point, rimPoints + 1> fanPoints() const;

    platform::Point center() const { return center_; }
    float censorSize() const { return censorSize_; }
    float angle() const { return angle_; }

private:
    platform::Point center_{0, -0.49f};
    float censorSize_ = 0.5f;
    float angle_ = 0;
};
