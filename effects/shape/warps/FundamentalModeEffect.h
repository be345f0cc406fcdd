#pragma once

#include <array>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// The picture vibrating like a rectangular drum skin in one of nine standing-wave modes (one or
// two modes of the skin mixed). The displacement vanishes on the picture's edges. Dragging up and
// down moves the vibration with the finger; a fling sets it swinging at the fling's speed.
class FundamentalModeEffect : public PlainEffect {
public:
    static constexpr int modeCount = 9;
    struct Mode {
        std::array<float, 2> amplitude1, amplitude2;
        std::array<float, 2> frequencies1, frequencies2;
        float offset = 0;
        float ratio = 1;
    };
    static const std::array<Mode, modeCount>& modes();

    FundamentalModeEffect() = default;
    explicit FundamentalModeEffect(int selection) : select_(selection) {}
    static EffectList multiEffectList();
    // Where the undisplaced picture coordinate (s, r) shows the picture for mode `select` at phase.
    static platform::Point displaced(int select, float phase, float s, float r);

    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    int select() const { return select_; }
    float phase() const { return phase_; }
    float phaseVel() const { return phaseVel_; }

private:
    int select_ = 0;
    float phase_ = 0;
    float phaseVel_ = 1;
    bool dragging_ = false;
};
