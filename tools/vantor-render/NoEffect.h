#pragma once

#include "engine/effect/StandardEffect.h"

// Draws nothing, so that the effect scene's background shows alone; the tool's own, in no list.
class NoEffect : public StandardEffect {
public:
    void createShader() override {}
    void draw() override {}
};
