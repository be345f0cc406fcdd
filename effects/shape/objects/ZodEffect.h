#pragma once

#include <string>

#include "effects/shape/objects/Rotating3DEffect.h"
#include "engine/effect/MultiEffectChild.h"

// The whole picture as a flat card in its own proportions (shape 0), a disc (1), a square (2) or
// a star (3), turning in space.
class ZodEffect : public Rotating3DEffect, public MultiEffectChild {
public:
    ZodEffect() = default;
    explicit ZodEffect(int shape) : shape_(shape) {}
    static EffectList multiEffectList(const std::string& receiver);
    // The letters of shapes 1 to 3 start again at "a".
    static void resetLetterCounter();

    void draw() override;
    bool needInterFrames() override { return true; }
    bool canSelectEmbeddedEffects() override { return true; }
    // Shape 0 takes the next number; the others share it and take the next letter.
    void countEffects() override;

    int shape() const { return shape_; }

private:
    int shape_ = 0;
};
