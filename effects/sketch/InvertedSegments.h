#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// Seven horizontal bands, each showing its own band of the picture upside down; a tap moves the
// inner band boundaries up or down together.
class InvertedSegments : public StandardEffect {
public:
    static constexpr int bandCount = 7;
    static constexpr float lowestShift = -0.20833333f;
    static constexpr float highestShift = 0.16666669f;

    // The band boundaries as fractions of the height, bottom up, for a shift: the outer two stay
    // at the edges, the inner ones move with the shift.
    static std::array<float, bandCount + 1> boundaries(float shift);

    void draw() override;
    void tapAtPoint(platform::Point point) override;

    float y() const { return y_; }

private:
    float y_ = 0;
};
