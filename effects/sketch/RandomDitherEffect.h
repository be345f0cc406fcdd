#pragma once

#include "effects/sketch/DitherEffect.h"

// Dithering through drifting noise: the random texture tiled every 512 pixels moves by its
// speed each frame; a tap puts the noise's origin under the finger and stops it, the end of a
// drag sets a new speed. Nothing in the effect list offers it.
class RandomDitherEffect : public DitherEffect {
public:
    void setup() override;
    void loadDitherTexture();
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;

    float speedX() const { return speedX_; }
    float speedY() const { return speedY_; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }

private:
    float speedX_ = 0, speedY_ = 0;
    float offsetX_ = 0, offsetY_ = 0;
};
