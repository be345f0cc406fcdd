#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "effects/shape/faces/GlassesLensEffect.h"

class ThumbnailTexture;

// An eye picture and the window of it that a lens shows, in picture pixels.
struct LensImage {
    std::string_view file;
    std::int32_t fullWidth, fullHeight, windowWidth, windowLeft, centerY;
    // Which lens shows the picture mirrored: the first when set, else the second.
    std::int32_t flipX;
};

// Each lens shows a window of an eye picture, the two lenses mirror images of each other.
class SimpleTextureGlassesLensEffect : public GlassesLensEffect {
public:
    static const LensImage& lensImage();

    void setup() override;
    void drawLens(const Lens& lens) override;
    void loadAttribsForLens(const Lens& lens) override;

    const std::shared_ptr<ThumbnailTexture>& texture() const { return texture_; }

private:
    std::shared_ptr<ThumbnailTexture> texture_;
    float windowWidth_ = 1, centerY_ = 0, windowLeft_ = 0, fullWidth_ = 1, fullHeight_ = 1;
    int flipX_ = 0;
};
