#pragma once

#include "effects/shape/warps/NestedShape.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Nested bands of the picture (rectangles, circles, stars; NestedShape.h) each showing its own
// part at natural scale, shifted sideways by a twentieth of the picture in a pattern that moves
// out by one band a second.
class GrowShrinkDisplacementEffect : public StandardEffect, public NestedShape {
public:
    explicit GrowShrinkDisplacementEffect(int shape = 0) : NestedShape(shape) {}
    // Shapes 2, 0, 1, 3, then the count control.
    static EffectList multiEffectList();
    static NestedShapeSettings& classSettings();
    // The sideways shift of band i at time t, in picture widths.
    static float shiftOfBand(int band, float t);

    void setup() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    NestedShapeSettings& settings() const override { return classSettings(); }
};
