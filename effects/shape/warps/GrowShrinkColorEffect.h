#pragma once

#include <array>

#include "effects/color/ColorMatrix.h"
#include "effects/shape/warps/NestedShape.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Nested bands of the picture (NestedShape.h) each tinted by one of eight colours, the colours
// moving out by one band a second.
class GrowShrinkColorEffect : public StandardEffect, public NestedShape {
public:
    static constexpr int tintCount = 8;

    explicit GrowShrinkColorEffect(int shape = 0) : NestedShape(shape) {}
    // Shapes 2, 0, 1, 3, then the count control.
    static EffectList multiEffectList();
    static NestedShapeSettings& classSettings();
    // Tint k maps the grey level from black to colour k.
    static const std::array<ColorMatrix, tintCount>& tints();
    // The tint of band i at time t.
    static int tintOfBand(int band, float t);

    void setup() override;
    void createShader() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    NestedShapeSettings& settings() const override { return classSettings(); }
};
