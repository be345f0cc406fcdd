/*
 * Turns decoded pictures into GL textures, from a bundle name down to the upload. A name is
 * resolved to a path and decoded, the picture is drawn into an RGBA buffer no larger than the side
 * cap, and that buffer goes to a texture on unit 1. Finding and decoding make no GL calls, so a
 * picture that cannot be read ends the path before a texture exists. The active unit, the binding
 * and the unpack alignment are left changed for the caller.
 */
#include "engine/render/TextureFunctions.h"

#include <GLES2/gl2.h>

#include "platform/gl/RGBATexture.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"

// Both sides are changed in place, and a size within the cap stays as it is. For 3000 x 4000 the
// first step gives 2048 x 2730 (2730.67 truncated), which is still too tall, so the second gives
// 1536 x 2048.
void capTextureSize(int& width, int& height)
{
    if (width > maxTextureSide) {
        height = static_cast<int>(static_cast<float>(height) * maxTextureSide / static_cast<float>(width));
        width = maxTextureSide;
    }
    // Tests the height as the first step left it: 4096 x 3000 has become 2048 x 1500 by now and
    // needs no second step.
    if (height > maxTextureSide) {
        width = static_cast<int>(static_cast<float>(width) * maxTextureSide / static_cast<float>(height));
        height = maxTextureSide;
    }
}

unsigned createGLTexture()
{
    // Selected before the texture is made, since binding acts on the active unit.
    glActiveTexture(GL_TEXTURE1);
    // No pixels until the caller uploads its own.
    const unsigned name = platform::makeRGBATexture(0, 0, nullptr);
    glBindTexture(GL_TEXTURE_2D, name);
    // Alignment is state of the context, not of the texture, so it also holds for later uploads
    // until someone changes it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

void uploadImageToTexture(const platform::Image& image, unsigned name, TextureImageInfo* info)
{
    // The stored size goes with applyOrientation = false below: a picture marked as rotated keeps
    // its stored width and height.
    int width = image.codedWidth, height = image.codedHeight;
    capTextureSize(width, height);
    platform::DrawOptions options;
    options.applyOrientation = false;
    // Drawn at the capped size, so the buffer matches the width and height given to glTexImage2D:
    // four bytes a pixel, rows without padding.
    std::vector<std::uint8_t> pixels =
        platform::drawImage(image, width, height, platform::BitmapLayout::Rgba8Premultiplied, options);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // For an empty buffer the null pointer makes GL reserve the storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.empty() ? nullptr : pixels.data());
    // GL has copied the pixels by the time glTexImage2D returns, so the buffer can be moved out to
    // the caller instead of copied.
    if (info != nullptr) {
        info->width = width;
        info->height = height;
        info->pixels = std::move(pixels);
    }
}

// The new name is handed to the caller, with nothing kept here to delete it later.
unsigned createTextureFromImage(const platform::Image& image, TextureImageInfo* info)
{
    const unsigned name = createGLTexture();
    uploadImageToTexture(image, name, info);
    return name;
}

std::optional<platform::Image> bundleImageNamed(std::string_view name)
{
    std::filesystem::path path = platform::BundleResources::pathFor(name);
    if (path.empty())
        return std::nullopt;
    // The error_code overload keeps `exists` from throwing. A query that fails answers false and
    // so counts as a missing file, which leads to the \".png\" try.
    std::error_code error;
    // Only a name without an extension is extended, and only if no file has that exact name:
    // \"logo\" becomes \"logo.png\", while \"logo.jpg\" goes to the decoder as it is. `+=` adds
    // plain text to the path, without a separator.
    if (!path.has_extension() && !std::filesystem::exists(path, error))
        path += ".png";
    platform::DecodeOptions options;
    // The same limit as in capTextureSize, so no detail is decoded that the upload would drop
    // again.
    options.fitSide = maxTextureSide;
    return platform::ImageCodec::decodeFile(path, options);
}

unsigned loadBundleTextureWithInfo(const char* name, TextureImageInfo* info)
{
    // A string_view must not be built from a null pointer, so null is looked up as an empty name.
    const auto image = bundleImageNamed(name != nullptr ? name : "");
    // Returns before any GL call; `info` then keeps what the caller had in it.
    if (!image)
        return 0;
    return createTextureFromImage(*image, info);
}

unsigned loadBundleTexture(const char* name)
{
    return loadBundleTextureWithInfo(name, nullptr);
}
