#pragma once

#include <array>

#include "engine/layers/StickerClass.h"

// An opaque patch of the sticker's colour, black until the user picks one; its rectangle is free.
class SolidColorStickerClass : public StickerClass {
public:
    using RGB = std::array<float, 3>;

    // The "PlainColor" program.
    std::shared_ptr<Shader> shader() override;
    void drawSticker(const Sticker& sticker, Effect& effect) override;
    // The patch `width` x `height` sticker units in that colour.
    void drawWithWidth(float width, float height, const RGB& color);
    void drawIconInView(const EAGLView& view, float width, float height, float t) override;
    void drawStickerAt(const EAGLView& view, float x, float y, float width) override;
    float aspectRatio() override { return 1; }
    bool fixedAspectRatio() const override { return false; }
    int colorChangeCount() const override { return 1; }
};
