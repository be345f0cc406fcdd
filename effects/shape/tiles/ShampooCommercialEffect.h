#pragma once

#include "engine/effect/StandardEffect.h"

// The picture repeated 1, 2, 4 … 64 times along each axis, doubling every unit of time, then
// back to one.
class ShampooCommercialEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    bool needInterFrames() override { return true; }

    // Copies per axis at effect time t.
    static float copiesAt(float t);
};
