#pragma once

#include "engine/effect/StandardEffect.h"

// Brightness and alpha flicker between one half and one at every draw.
class FlickerEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
};
