#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// Four quarters of the view, each tiling the picture 1, 2, 4 or 8 times per axis to begin with;
// every two units of time each tiling doubles smoothly, and sixteen copies shrink back to one.
class SubdivisionEffect : public StandardEffect {
public:
    // Copies per axis of the quarters bottom left, bottom right, top left, top right.
    using Scales = std::array<float, 4>;
    static constexpr float stageLength = 2;

    void createShader() override;
    void draw() override;
    bool needInterFrames() override { return true; }

    // A new stage at time t when the current one (started at t0) is over: sixteen becomes one,
    // every other value doubles. Answers whether one began.
    static bool advanceStage(Scales& scale, float& t0, float t);
    // The copies each quarter shows at stage progress c (0 … 1).
    static Scales copiesAt(const Scales& scale, float c);

    const Scales& scale() const { return scale_; }
    float t0() const { return t0_; }

private:
    Scales scale_{1, 2, 4, 8};
    float t0_ = 0;
};
