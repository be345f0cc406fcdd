/*
 * Turns decoded pictures, raw pixels or rendered text into OpenGL ES textures and shares the
 * bundle pictures by name. The makers all end in withData, which uploads the pixels and sets
 * wrapping and filtering, so a texture it returns is ready to draw. cachedTexture adds a
 * process-wide map guarded by a mutex, and that map holds its own reference to each picture it
 * loaded. GL work goes through bind, which selects the unit and the texture before a parameter is
 * changed.
 */
#include "platform/scenegraph/SceneTexture.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/scenegraph/SceneShaderProgram.h"
#include "platform/scenegraph/SceneTextBitmap.h"

namespace platform {
namespace {

// The transparent comparator std::less<> lets a lookup take a string_view without building a
// std::string first.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<SceneTexture>, std::less<>> textures;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

// Pictures larger than GL ES 2 implementations are sure to take are refused before decoding.
constexpr std::size_t maxTexturePixels = 4096u * 4096u;

} // namespace

// The lock is held from the lookup through decoding and upload, so two callers asking for the same
// new name cannot load it twice. A picture that fails to decode is not stored, so the next call
// for it tries again.
std::shared_ptr<SceneTexture> SceneTexture::cachedTexture(std::string_view bundleName, std::string* error)
{
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    if (auto found = shared.textures.find(bundleName); found != shared.textures.end())
        return found->second;
    std::string reason;
    const std::filesystem::path path = BundleResources::pathFor(bundleName);
    std::optional<Image> image;
    if (path.empty())
        reason = "SceneTexture: \"" + std::string(bundleName) + "\" is not a bundle name";
    else {
        DecodeOptions options;
        options.pixelLimit = maxTexturePixels;
        image = ImageCodec::decodeFile(path, options, &reason);
        if (image)
            reason.clear();
        else
            reason = "SceneTexture: \"" + std::string(bundleName) + "\": " + reason;
    }
    if (!image) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        if (error != nullptr)
            *error = reason;
        return nullptr;
    }
    auto texture = withImage(*image);
    shared.textures.emplace(std::string(bundleName), texture);
    return texture;
}

// Dropping the map's references deletes only the textures nobody else holds. A tileset that still
// has its picture goes on drawing with it, while a later cachedTexture call for that name decodes
// a second copy.
void SceneTexture::removeAllCachedTextures()
{
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    shared.textures.clear();
}

std::shared_ptr<SceneTexture> SceneTexture::withImage(const Image& image)
{
    if (image.isEmpty())
        return nullptr;
    return withData(image.pixels.data(), Format::Rgba8888, image.width, image.height,
                    {static_cast<float>(image.width), static_cast<float>(image.height)});
}

// glTexImage2D copies the pixels, so the caller may free them on return. The buffer must hold
// pixelsWide * pixelsHigh pixels of 4 or 2 bytes with no padding between rows.
std::shared_ptr<SceneTexture> SceneTexture::withData(const std::uint8_t* pixels, Format format, int pixelsWide,
                                                     int pixelsHigh, Size contentSize)
{
    if (pixels == nullptr || pixelsWide <= 0 || pixelsHigh <= 0)
        return nullptr;
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<SceneTexture> texture(new SceneTexture());
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    texture->contentSize_ = contentSize;
    texture->format_ = format;
    glGenTextures(1, &texture->name_);
    texture->bind();
    // GL assumes each row starts at a multiple of this value. A luminance-alpha row 3 pixels wide
    // has 6 bytes; with an alignment of 4, GL would step 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, format == Format::Rgba8888 ? 4 : 2);
    const GLenum glFormat = format == Format::Rgba8888 ? GL_RGBA : GL_LUMINANCE_ALPHA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), pixelsWide, pixelsHigh, 0, glFormat,
                 GL_UNSIGNED_BYTE, pixels);
    // Puts back GL's default, as this setting is context state that other uploads share.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Non-power-of-two sides need clamping in GL ES 2; every framework texture is clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for drawing, not just for looks: GL's default minifying filter expects mipmaps, and a
    // texture with level 0 alone would count as incomplete.
    texture->setAntiAliasTexParameters();
    return texture;
}

std::shared_ptr<SceneTexture> SceneTexture::withString(std::string_view utf8, Size dimensions,
                                                       SceneTextAlignment /*hAlignment*/,
                                                       SceneVerticalTextAlignment /*vAlignment*/,
                                                       int /*lineBreakMode*/, std::string_view fontName,
                                                       float fontSize)
{
    std::string error;
    auto bitmap = SceneTextBitmap::render(utf8, dimensions, fontName, fontSize, &error);
    if (!bitmap) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return withData(bitmap->pixels.data(), Format::LuminanceAlpha88, bitmap->width, bitmap->height, dimensions);
}

SceneTexture::~SceneTexture()
{
    if (name_ != 0)
        glDeleteTextures(1, &name_);
}

void SceneTexture::bind() const
{
    // The unit must be chosen first, because glBindTexture acts on whichever unit is active.
    glActiveTexture(GL_TEXTURE0 + SceneShaderProgram::textureUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
}

// Leaves the texture bound, since glTexParameteri changes the bound texture. The callers keep
// linear_ in step with the filter set here.
void SceneTexture::setFilter(int filter)
{
    bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void SceneTexture::setAntiAliasTexParameters()
{
    setFilter(GL_LINEAR);
    linear_ = true;
}

void SceneTexture::setAliasTexParameters()
{
    setFilter(GL_NEAREST);
    linear_ = false;
}

} // namespace platform
