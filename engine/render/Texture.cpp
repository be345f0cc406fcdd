/*
 * Drives the lazy life of a GL texture: a use claims the load under the texture lock, releases
 * that lock, and runs performLoad here or on the texture queue; finishLoading then publishes the
 * result. Pixel work happens on the CPU first, and the upload follows under the GL lock. Flush
 * returns the object to its unloaded state, from which the next use starts again.
 */
#include "engine/render/Texture.h"

#include <GLES2/gl2.h>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFunctions.h"
#include "platform/gl/GLContext.h"
#include "platform/media/ImageDrawing.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/SerialQueue.h"

namespace {

std::vector<std::uint8_t> packRgb565(const std::vector<std::uint8_t>& rgba)
{
    const std::size_t count = rgba.size() / 4;
    std::vector<std::uint8_t> packed(count * 2);
    auto* out = reinterpret_cast<std::uint16_t*>(packed.data());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: (255, 128, 8)
        // becomes (31 << 11) + (32 << 5) + 1 = 64513.
        out[i] = static_cast<std::uint16_t>(((p[0] >> 3) << 11) + ((p[1] >> 2) << 5) + (p[2] >> 3));
    }
    return packed;
}

struct UploadFormat {
    GLenum format;
    GLenum type;
};

// Has to agree with the pixel layout loadImage prepares for the same byte count, since GL reads
// the buffer by this format and type.
UploadFormat uploadFormatFor(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    default: return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

} // namespace

Texture::GLScope::GLScope(const Texture& texture)
{
    // The texture lock taken inside cache() is released before the GL lock is requested. Holding
    // the context by shared pointer keeps it alive until the matching unlock.
    if (auto cache = texture.cache())
        context_ = cache->context();
    if (context_)
        context_->lock();
}

Texture::GLScope::~GLScope()
{
    if (context_)
        context_->unlock();
}

Texture::Texture() = default;

Texture::~Texture() = default;

std::shared_ptr<TextureCache> Texture::cache() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return cache_.lock();
}

void Texture::setCache(const std::weak_ptr<TextureCache>& cache)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    cache_ = cache;
}

bool Texture::loading() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return loading_;
}

int Texture::failures() const
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return failures_;
}

std::string Texture::description() const
{
    return "Texture";
}

bool Texture::load()
{
    GLScope gl(*this);
    if (name_ == 0) {
        name_ = createGLTexture();
    } else {
        // A retried load reuses its name rather than leaking one per attempt.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, name_);
    }
    return true;
}

void Texture::flush()
{
    GLScope gl(*this);
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // A running load owns the name and the pixels; deleting them now would let finishLoading mark
    // a texture loaded whose GL name is gone.
    if (loading_)
        return;
    if (name_ != 0) {
        const GLuint name = name_;
        glDeleteTextures(1, &name);
    }
    name_ = 0;
    loaded_ = false;
    data_.clear();
    data_.shrink_to_fit();
    // Clearing the wait and the count lets the next use retry at once.
    retryNotBefore_ = 0;
    failures_ = 0;
}

unsigned Texture::name()
{
    // Marked before the load check, so a texture still loading also counts as in use and a flush
    // of unused textures skips it.
    inUse_ = true;
    return loaded() ? name_.load() : 0u;
}

unsigned Texture::nameCheck()
{
    if (!loadedCheck())
        return 0;
    inUse_ = true;
    return name_;
}

bool Texture::loadedCheck()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return !loading_ && loaded_;
}

bool Texture::loaded()
{
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (loading_)
            return false;
        if (loaded_)
            return true;
        // A failed load leaves the texture unloaded, so without this wait each use could start
        // another attempt.
        if (retryNotBefore_ > 0 && platform::Clock::current().now() < retryNotBefore_)
            return false;
        // Claiming the load under the lock means that two threads asking together start only one.
        // The lock is dropped before performLoad, which needs the GL lock first.
        loading_ = true;
    }
    auto self = weak_from_this().lock();
    // Without a shared owner nothing could keep the object alive on the queue, so the load runs
    // inline even when asynchronous.
    if (synchronous_ || !self) {
        performLoad();
        return true;
    }
    TextureCache::textureQueue().async([self] { self->performLoad(); });
    return false;
}

void Texture::performLoad()
{
    finishLoading(load());
}

void Texture::finishLoading(bool succeeded)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // A result counts only while a load is pending; a repeated call, or one with no claimed load,
    // changes nothing.
    if (loaded_ || !loading_)
        return;
    loading_ = false;
    loaded_ = succeeded;
    if (succeeded) {
        failures_ = 0;
        retryNotBefore_ = 0;
    } else {
        recordFailure();
    }
}

void Texture::recordFailure()
{
    ++failures_;
    const double delay = retryDelayAfterFailure(failures_);
    retryNotBefore_ = delay > 0 ? platform::Clock::current().now() + delay : 0;
}

void Texture::setUploadedSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void Texture::loadImage(const platform::Image& image)
{
    int w = image.uprightWidth(), h = image.uprightHeight();
    capTextureSize(w, h);
    const int bytesPerPixel = bitsPerPixel_;
    // Two-byte textures are also drawn as RGBA and packed afterwards.
    const auto layout = bytesPerPixel == 1 ? platform::BitmapLayout::Grey8 : platform::BitmapLayout::Rgba8Premultiplied;
    std::vector<std::uint8_t> pixels = platform::drawImage(image, w, h, layout);
    if (bytesPerPixel == 2)
        pixels = packRgb565(pixels);
    // calcAverage steps four bytes a pixel, so the grey and packed layouts keep an average of 0.
    average_ = 0.0f;
    if (bytesPerPixel != 1 && bytesPerPixel != 2)
        calcAverage(pixels.data(), w, h);

    {
        // The drawing above needs no GL and stays outside this scope. TextureFile::update arrives
        // here with the GL lock already held, so the context's lock has to be re-entrant.
        GLScope gl(*this);
        glActiveTexture(GL_TEXTURE1);
        if (name_ == 0)
            name_ = createGLTexture();
        glBindTexture(GL_TEXTURE_2D, name_);
        // One- and two-byte rows need not be multiples of 4 bytes, GL's default row alignment.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const UploadFormat format = uploadFormatFor(bytesPerPixel);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.format), w, h, 0, format.format, format.type,
                     pixels.empty() ? nullptr : pixels.data());
    }
    setUploadedSize(w, h);
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (saveData_)
            data_ = std::move(pixels);
        else
            data_.clear();
    }
    // Height over width: 200 by 100 gives 0.5. An empty picture keeps the previous ratio and
    // avoids dividing by zero.
    if (w != 0 && h != 0)
        aspectRatio_ = static_cast<float>(h) / static_cast<float>(w);
}

void Texture::calcAverage(const std::uint8_t* rgba, int width, int height)
{
    // For 300 by 300, x and y both run from 100 to 199, giving 17 columns times 13 rows, or 221
    // samples. A white sample adds 765 to the sum, which the final division scales to 1.
    const int cw = width / 3, ch = height / 3;
    std::uint64_t sum = 0, count = 0;
    for (int y = ch; y < 2 * ch; y += 8) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = cw; x < 2 * cw; x += 6) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            sum += p[0] + p[1] + p[2];
            ++count;
        }
    }
    // A picture below 3 pixels a side has no central ninth to sample: it counts as black
    // rather than 0 / 0.
    average_ = count == 0 ? 0.0f : static_cast<float>(static_cast<double>(sum) / (static_cast<double>(count) * 765.0));
}

void Texture::loadWithPixels(const std::uint8_t* rgba, int width, int height)
{
    // Called for its effect, with the answer ignored: an unloaded synchronous texture runs load
    // here and so gets the name bound below.
    loaded();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    setUploadedSize(width, height);
}

std::shared_ptr<Texture> Texture::cachedTexture()
{
    // Relies on the member defaults for synchronous loading and 4 bytes a pixel. Without a cache
    // the texture is still returned, but unregistered and with no context to lock.
    auto texture = std::make_shared<Texture>();
    if (auto cache = TextureCache::theCache())
        cache->add(texture);
    return texture;
}
