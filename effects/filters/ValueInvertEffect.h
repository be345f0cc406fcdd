#pragma once

#include "engine/effect/StandardEffect.h"

// Brightness turned upside down with each pixel's hue kept: black becomes white, white black.
class ValueInvertEffect : public StandardEffect {
public:
    void createShader() override;
};
