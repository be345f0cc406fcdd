#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

// A colour picture whose alpha comes from the red channel of a second, grey picture (two JPEGs
// are far smaller than one PNG with alpha). Both are bundle files; loads on the texture queue.
// The colour stays as drawn from the opaque picture, not multiplied by the new alpha.
class TextureWithSeparateAlpha : public Texture {
public:
    TextureWithSeparateAlpha(std::string fileRGB, std::string fileAlpha);

    // A new registered texture at every call (no search).
    static std::shared_ptr<TextureWithSeparateAlpha> cachedTextureWithSeparateAlpha(const std::string& fileRGB,
                                                                                     const std::string& fileAlpha);

    std::string description() const override;
    // Answers true even when a picture is missing: the texture is then (partly) empty.
    bool load() override;

    const std::string& fileRGB() const { return fileRGB_; }
    const std::string& fileAlpha() const { return fileAlpha_; }

private:
    const std::string fileRGB_;
    const std::string fileAlpha_;
};
