#pragma once

#include "engine/effect/StandardEffect.h"

// The picture in a soft-edged oval two thirds of the view each way, fading into the effect used
// as background (the tunnel unless the user chose another).
class CircleWithBackgroundEffect : public StandardEffect {
public:
    std::shared_ptr<Background> defaultBackground() override;
    void createShader() override;
    void draw() override;
    bool needInterFrames() override { return true; }
};
