#pragma once

#include "engine/effect/StandardEffect.h"

// A grey relief of the picture lit from the upper right.
class EmbossEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    bool zoomable() override { return true; }
};
