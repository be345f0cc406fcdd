#pragma once

#include <memory>

#include "engine/effect/DirectionsEffect.h"
#include "engine/effect/MultiEffectChild.h"

// The picture's hues turned round the colour circle, over time and along the hue vector across
// the picture; a tap or drag sets the turn from the finger, a flick keeps it turning.
// Touches arrive on the main thread holding the GL lock, as draws do.
class HueShiftEffect : public DirectionsEffect, public MultiEffectChild {
public:
    static std::shared_ptr<HueShiftEffect> withVector(float x, float y);
    static EffectList multiEffectList();

    void createShader() override;
    void setup() override;
    void advanceTime(float dt, std::int64_t frame) override;
    void loadAttribs() override;
    std::string directions() override;
    // The phase a finger (or a flick's velocity) at (x, y) gives.
    float phaseForX(float x, float y) const;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    // A variant turning the other way along a diagonal shares the number before it, lettered "a".
    void countEffects() override;
    bool embeddable() override { return true; }

    float phase() const { return phase_; }
    float phaseVel() const { return phaseVel_; }
    platform::Point hueVector() const { return hueVector_; }

private:
    float phaseVel_ = 0;
    float phase_ = 0;
    platform::Point hueVector_;
    bool dragging_ = false;
};
