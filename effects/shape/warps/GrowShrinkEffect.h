#pragma once

#include "effects/shape/warps/NestedShape.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// Copies of the whole picture in nested rectangles, squares, circles or stars (still or turning,
// shapes 0 to 6) that grow or shrink without end (NestedShape.h).
class GrowShrinkEffect : public PlainEffect, public NestedShape {
public:
    explicit GrowShrinkEffect(int shape = 0) : NestedShape(shape) {}
    // Shapes 0 to 6, then the count and direction controls.
    static EffectList multiEffectList();
    static NestedShapeSettings& classSettings();

    void setup() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    NestedShapeSettings& settings() const override { return classSettings(); }
};
