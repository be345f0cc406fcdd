#pragma once

#include <cstdint>

#include "engine/layers/TextureStickerClass.h"

// A window showing the whole live picture (not the part beneath it): in the shown picture's
// proportions, or squeezed into a square for type 1. It has no texture of its own and is always
// drawn.
class SourceStickerClass : public TextureStickerClass {
public:
    // The argument is the type.
    void setupWithArg(const std::string& arg) override;
    float aspectRatio() override { return type_ == 1 ? 1.0f : shownPictureAspectRatio(); }
    bool loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y, float viewWidth,
                                float viewHeight) override;

    std::int32_t type() const { return type_; }

protected:
    // The live picture on unit 0.
    void loadTexture(TextureInterface* texture) override;
    bool drawsWithoutTexture() const override { return true; }

private:
    std::int32_t type_ = 0;
};
