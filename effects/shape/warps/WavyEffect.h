#pragma once

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Waves through the picture: a sine along direction 1 (x or y) displaces the picture along
// direction 2, compressing it when both are the same axis and wiggling it when they cross. The
// phase runs on its own; a finger holds it where the finger is and a flick sets its speed.
// Fourteen variants of direction, amplitude and frequency; a tap sets the phase of all of them.
class WavyEffect : public StandardEffect {
public:
    static constexpr float startSpeed = 2;

    WavyEffect() = default;
    WavyEffect(float waveMult1, float waveMult2, int waveDir1, int waveDir2);
    static EffectList multiEffectList();

    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;

    float wavePos() const { return wavePos_; }
    float waveVel() const { return waveVel_; }
    int waveDir1() const { return waveDir1_; }
    int waveDir2() const { return waveDir2_; }
    float waveMult1() const { return waveMult1_; }
    float waveMult2() const { return waveMult2_; }

private:
    // The finger's (or the flick's) coordinate along the waves' running direction.
    float alongWaves(float x, float y) const { return waveDir1_ == 1 ? y : x; }

    float wavePos_ = 0;
    float waveVel_ = 0;
    float waveMult1_ = 0.05f;
    float waveMult2_ = 80;
    int waveDir1_ = 1;
    int waveDir2_ = 0;
    bool dragging_ = false;
};
