#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

// The picture four times, each quarter in its own two colours.
class PopArtEffect : public StandardEffect {
public:
    // The most recently made program's instance, through which other effects draw pop-art panels.
    static std::shared_ptr<PopArtEffect> sharedPopArtEffect();

    void createShader() override;
    void draw() override;
    // Draws the quad as four pop-art quarters, each showing the whole picture through the texture
    // coordinates (lower left, upper left, lower right, upper right), with `matrix` as the
    // model-view-projection matrix for this call.
    void drawWithTopLeft(platform::Point topLeft, platform::Point topRight, platform::Point bottomLeft,
                         platform::Point bottomRight, const float tcoords[8], const Mat4& matrix);
};
