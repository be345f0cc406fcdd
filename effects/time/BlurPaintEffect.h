#pragma once

#include "effects/time/PaintingEffect.h"
#include "engine/effect/GaussianBlurEffect.h"

// Painting over a blurred copy of the picture: painted places show the picture sharp. Its group
// is PaintEffect's with swatches of its own; a menu cell shows a sharp disc in the middle of the
// blurred picture, renewed every second of effect time. The layer is stored upright.
class BlurPaintEffect : public PaintingEffect<GaussianBlurEffect> {
public:
    static constexpr float menuDiscRadius = 0.4f;

    static EffectList multiEffectList();

    void createCombineShader() override;
    void loadAttribsForCombineShader() override;
    void draw() override;

private:
    void updateLayer();

    float timer_ = 0;
};
