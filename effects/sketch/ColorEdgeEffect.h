#pragma once

#include "engine/effect/StandardEffect.h"

// The picture without its grey part, brightened, with its Sobel edges added in white.
class ColorEdgeEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
};
