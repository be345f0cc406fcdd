#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// The picture on a turning ball, circled by four small picture balls on crossing orbits that
// pass behind it. The zoom adjustment scales the scene.
class OrbitEffect : public StandardEffect {
public:
    static constexpr std::int32_t flagShowsZoomAdjustment = 0x100000;
    static constexpr float mainHalfWidth = 0.7f;
    static constexpr float smallHalfWidth = 0.2f;

    void createShader() override;
    void loadMvpMatrix() override;
    void draw() override;

    // The centres of the four small balls at effect time t (a full orbit every 4 pi / 3 s).
    static std::array<Vec3, 4> smallBallCentres(float t);

private:
    float phase_ = 0;
    float phaseSpeed_ = -1;
};
