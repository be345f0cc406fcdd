#pragma once

#include "engine/effect/StandardEffect.h"

// A nested-disc view: the picture repeats, ever smaller toward the rim, inside a disc of radius
// about 1.317; all outside it is black.
class TorvikEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
};
