#pragma once

#include "engine/effect/DirectionsEffect.h"

// A wall of the picture repeated zoom × zoom times that glides on its own: a finger holds it
// and moves it, a fling sets it gliding at the fling's speed, a pinch sets how many copies.
class MultiWallEffect : public DirectionsEffect {
public:
    static constexpr float minZoom = 2;
    static constexpr float maxZoom = 100;

    void setup() override;
    void createShader() override;
    void advanceTime(float dt, std::int64_t frame) override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    void rotateBy(float rotation, float zoom) override;
    bool needInterFrames() override { return true; }
    std::string directions() override;

    // An offset moved on by velocity × dt, wrapped to the modulus with the sign it had (a wall
    // gliding left keeps a negative offset, which shows the same as its positive remainder).
    static float glide(float offset, float velocity, float dt, float modulus);

    float zoom() const { return zoom_; }
    platform::Point velocity() const { return {vx_, vy_}; }
    platform::Point offset() const { return {tOffsetX(), tOffsetY()}; }

private:
    float vx_ = -0.5f;
    float vy_ = 0;
    float zoom_ = 4;
};
