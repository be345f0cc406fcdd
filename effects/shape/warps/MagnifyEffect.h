#pragma once

#include "effects/shape/warps/LensFan.h"
#include "engine/effect/PlainEffect.h"

// A round magnifying glass over the picture: the lens of radius `magsize` shows the disc of
// radius 0.4 `magsize` about its own centre, 2.5 times enlarged. A tap places it, a pinch sizes it.
class MagnifyEffect : public PlainEffect {
public:
    static constexpr int segments = 24;

    static Lens lensAt(platform::Point centre, float magsize, float maxX, float maxY);

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    platform::Point center() const { return center_; }
    float magsize() const { return magsize_; }

private:
    platform::Point center_;
    float magsize_ = 0.5f;
};
