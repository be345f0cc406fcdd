#pragma once

#include <array>
#include <string>
#include <vector>

#include "effects/shape/objects/HBall.h"
#include "effects/shape/objects/StreamSceneEffect.h"
#include "engine/effect/MultiEffectChild.h"

// A floor with a round hole, the picture repeated over it and streaming down the hole's wall,
// and ten picture balls: they roll in from the floor and drop into the hole (variation 0), or
// shoot up out of it and fall back (variation 1). Touches as on the column.
class HoleEffect : public StreamSceneEffect, public MultiEffectChild {
public:
    static constexpr int ballCount = 10;
    static constexpr int passes = 5;

    HoleEffect() : StreamSceneEffect(-0.5f) {}
    explicit HoleEffect(int variation) : StreamSceneEffect(-0.5f), variation_(variation) {}
    static EffectList multiEffectList(const std::string& receiver);

    void setup() override;
    void loadMvpMatrix() override;
    void placeBall(HBall& ball) const;
    void draw() override;
    bool needInterFrames() override { return true; }
    void countEffects() override;

    int variation() const { return variation_; }
    std::array<HBall, ballCount>& balls() { return balls_; }

private:
    // The floor's rings and the wall for this detail and repeat count, made again only when they
    // change.
    const std::vector<RingStrip>& sceneStrips(const StreamMeshDetail& detail, float repeats);

    std::vector<RingStrip> strips_;
    StreamMeshDetail stripsDetail_{0, 0};
    float stripsRepeats_ = 0;

    std::array<HBall, ballCount> balls_{};
    int variation_ = 0;
};
