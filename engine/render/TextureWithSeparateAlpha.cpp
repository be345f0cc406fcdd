/*
 * Builds one RGBA texture out of two bundle pictures, taking the colour from the first and the
 * alpha from the red channel of the second. The factory creates the object and registers it with
 * the texture cache; the work is done in load(), which decodes both pictures, merges them in
 * memory and then uploads the result on unit 1. The colour picture alone decides the size, and the
 * alpha picture is drawn to fit it. Size and aspect ratio are recorded after the upload.
 */
#include "engine/render/TextureWithSeparateAlpha.h"

#include <GLES2/gl2.h>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFunctions.h"
#include "platform/media/ImageDrawing.h"

TextureWithSeparateAlpha::TextureWithSeparateAlpha(std::string fileRGB, std::string fileAlpha)
    : fileRGB_(std::move(fileRGB)), fileAlpha_(std::move(fileAlpha))
{
    setSynchronous(false);
}

std::shared_ptr<TextureWithSeparateAlpha> TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha(
    const std::string& fileRGB, const std::string& fileAlpha)
{
    auto texture = std::make_shared<TextureWithSeparateAlpha>(fileRGB, fileAlpha);
    // When there is no cache the texture is still returned, just not registered.
    if (auto cache = TextureCache::theCache())
        cache->add(texture);
    return texture;
}

std::string TextureWithSeparateAlpha::description() const
{
    return "TextureWithSeparateAlpha " + fileRGB_;
}

// Can run again on the same object: an existing GL name is kept and its contents are replaced. If
// only the alpha picture is missing, the colour picture's own alpha stays; if the colour picture
// is missing, the size is 0 x 0 and so is the upload.
bool TextureWithSeparateAlpha::load()
{
    const auto colour = bundleImageNamed(fileRGB_);
    const auto alpha = bundleImageNamed(fileAlpha_);
    int width = colour ? colour->codedWidth : 0, height = colour ? colour->codedHeight : 0;
    capTextureSize(width, height);

    platform::DrawOptions options;
    options.applyOrientation = false;
    options.interpolation = platform::Interpolation::None;
    // The cast on the first factor makes the whole product a size_t rather than an int.
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> pixels =
        colour ? platform::drawImage(*colour, width, height, platform::BitmapLayout::Rgba8Premultiplied, options)
               : std::vector<std::uint8_t>(pixelCount * 4, 0);
    if (alpha) {
        // Drawn at the colour picture's size whatever its own, so that index i means the same spot
        // in both buffers.
        const auto alphaPixels =
            platform::drawImage(*alpha, width, height, platform::BitmapLayout::Rgba8Premultiplied, options);
        // Copies byte 0 (red) of each alpha pixel to byte 3 (alpha) of the colour pixel: for i =
        // 2, byte 8 goes to byte 11. The second condition ends the loop early if the alpha drawing
        // gave fewer bytes, or none.
        for (std::size_t i = 0; i < pixelCount && i * 4 < alphaPixels.size(); ++i)
            pixels[i * 4 + 3] = alphaPixels[i * 4];
    }

    {
        // Opened only now, so the slow decoding and merging stay outside and the scope covers just
        // the GL calls.
        GLScope gl(*this);
        glActiveTexture(GL_TEXTURE1);
        // Only the first load makes a name. Later loads reuse it, so a name that drawing code
        // already holds stays valid.
        if (glName() == 0)
            setGLName(createGLTexture());
        glBindTexture(GL_TEXTURE_2D, glName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.empty() ? nullptr : pixels.data());
    }
    setUploadedSize(width, height);
    // Guards the division; with an empty picture the earlier ratio stays. A picture 1024 wide and
    // 512 high gives 0.5.
    if (width != 0 && height != 0)
        setAspectRatio(static_cast<float>(height) / static_cast<float>(width));
    return true;
}
