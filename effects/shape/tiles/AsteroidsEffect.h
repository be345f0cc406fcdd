#pragma once

#include "engine/effect/StandardEffect.h"

// A gliding 4 × 4 wall of the picture: a finger holds it where it is, a fling sets it gliding.
class AsteroidsEffect : public StandardEffect {
public:
    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    platform::Point offset() const { return {tOffsetX(), tOffsetY()}; }

private:
    float vx_ = -0.5f;
    float vy_ = 0;
};
