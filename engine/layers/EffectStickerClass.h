#pragma once

#include <memory>
#include <string>

#include "engine/layers/TextureStickerClass.h"

class RenderTexture;

// A loaded effect in miniature: the effect draws itself (its own drawing with its current source
// and adjustments, not the layered pipeline) into a scratch texture of the shown picture's
// proportions, which is then drawn as a texture sticker, read upside down as render textures are.
// The effect is found by class name at first use; without it nothing is drawn. The effect is
// shared with the effect list and may be on screen as well, so it gets its own sizes back after
// every miniature.
class EffectStickerClass : public TextureStickerClass {
public:
    std::string description() const override { return "EffectStickerClass(" + effectClass_ + ")"; }
    // The argument is the effect's class name.
    void setupWithArg(const std::string& arg) override;
    // The effect drawn into a scratch texture of that size (in pixels), kept as the texture; none
    // without the effect or without area. The caller releases it.
    std::shared_ptr<RenderTexture> prepareTextureForSize(platform::Size size, float scaleFactor);
    void drawSticker(const Sticker& sticker, Effect& effect) override;
    void drawIconInView(const EAGLView& view, float width, float height, float t) override;
    void drawStickerAt(const EAGLView& view, float x, float y, float width) override;
    // The shown picture's height / width.
    float aspectRatio() override { return shownPictureAspectRatio(); }
    bool loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y, float viewWidth,
                                float viewHeight) override;

    const std::string& effectClass() const { return effectClass_; }
    const std::shared_ptr<Effect>& effect() const { return effect_; }

private:
    // Gives the scratch texture back and forgets it.
    void releaseTexture(const std::shared_ptr<RenderTexture>& texture);

    std::string effectClass_;
    std::shared_ptr<Effect> effect_;
};
