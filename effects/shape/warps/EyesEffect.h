#pragma once

#include "effects/shape/warps/LensFan.h"
#include "engine/effect/StandardEffect.h"

// Two mirrored blocks of 5 × 5 small elliptic lenses, like insect eyes, every lens of a block
// showing the same patch of the picture at natural size. Not offered in the effect list; made by
// name.
class EyesEffect : public StandardEffect {
public:
    static constexpr int segments = 24;
    static constexpr int lensesPerSide = 5;

    // Lens (i, k) of the eye on side s (-1 left, +1 right).
    static Lens lens(int side, int i, int k, platform::Point centre, float magsizex, float maxX, float maxY);

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    platform::Point center() const { return center_; }
    float magsizex() const { return magsizex_; }

private:
    platform::Point center_;
    float magsizex_ = 0.2f;
};
