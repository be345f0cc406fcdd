#pragma once

#include <memory>
#include <string>

#include "effects/time/PaintControls.h"
#include "engine/effect/GaussianBlurEffect.h"
#include "engine/effect/MultiEffectChild.h"

class MultiEffect;
class RenderTexture;

// Painting over a blurred copy of the picture: painted places show the picture sharp. Its group
// is PaintEffect's with swatches of its own; a menu cell shows a sharp disc in the middle of the
// blurred picture, renewed every second of effect time. The layer is stored upright.
class BlurPaintEffect : public GaussianBlurEffect, public MultiEffectChild, public PaintControlled {
public:
    static constexpr float menuDiscRadius = 0.4f;

    static EffectList multiEffectList();

    BlurPaintEffect();

    void createCombineShader() override;
    void loadAttribsForCombineShader() override;
    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string directions() override;
    void flushCache() override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }
    PaintStrokes& strokes() const { return *paintControls()->strokes; }

private:
    void paint(const PaintStrokes::Stroke& stroke);
    void updateLayer();

    std::shared_ptr<RenderTexture> shotTexture_;
    float timer_ = 0;
};
