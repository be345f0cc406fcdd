/*
 * Uploads planes of pixel buffers into GL textures and recycles the texture names. A request is
 * checked against the plane, takes a free name of the same format and size from the pool or
 * generates one, and uploads in as few calls as the row padding permits. Finished textures return
 * their names to the pool, which is guarded by a mutex, and flushing deletes the ones left idle.
 * Creating, flushing and destroying issue GL calls, so they need the context current.
 */
#include "platform/media/capture/VideoTextureCache.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTexturePool.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Compares whole space-separated words, because a plain substring search would also accept a
// longer extension name that contains this one. The list is null without a current context, which
// counts as not supported.
bool driverHas(const char* extension)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    std::string_view list(all), name(extension);
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == name)
            return true;
        start = end + 1;
    }
    return false;
}

int bytesPerPixelOf(unsigned format)
{
    switch (format) {
    case GL_LUMINANCE:
    case GL_ALPHA: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGBA:
    case GL_BGRA_EXT: return 4;
    // 0 marks a format this code does not upload.
    default: return 0;
    }
}

// The largest unpack alignment that makes GL step exactly one padded row.
int alignmentFor(std::size_t rowBytes, std::size_t stride)
{
    // GL rounds each row up to the unpack alignment. A 30-byte row with a stride of 32 fits
    // alignment 8; a 400-byte row with a stride of 448 fits none, and the answer is 0.
    for (int alignment : {8, 4, 2, 1})
        if (stride % alignment == 0 && (rowBytes + alignment - 1) / alignment * alignment == stride)
            return alignment;
    return 0;
}

// Swaps bytes 0 and 2 of each pixel, turning BGRA into RGBA for drivers without BGRA textures. The
// result is tightly packed, whatever the source stride.
std::vector<std::uint8_t> swizzledBGRA(const std::uint8_t* pixels, std::size_t stride, int width, int height)
{
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels + y * stride;
        std::uint8_t* out = rgba.data() + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            out[4 * x] = in[4 * x + 2];
            out[4 * x + 1] = in[4 * x + 1];
            out[4 * x + 2] = in[4 * x];
            out[4 * x + 3] = in[4 * x + 3];
        }
    }
    return rgba;
}

} // namespace

VideoTextureCache::VideoTextureCache() : pool_(std::make_shared<VideoTexturePool>()) {}

VideoTextureCache::~VideoTextureCache() { deleteFreeNames(false); }

void VideoTextureCache::flush() { deleteFreeNames(true); }

void VideoTextureCache::deleteFreeNames(bool keepRecent)
{
    std::vector<VideoTexturePool::Entry> unused;
    {
        std::lock_guard lock(pool_->mutex);
        auto& free = pool_->free;
        // Entries to keep move to the front in their old order and the rest are deleted. Without
        // keepRecent nothing is kept, which is what the destructor wants.
        const auto stale = std::stable_partition(free.begin(), free.end(),
                                                 [&](const VideoTexturePool::Entry& entry) { return keepRecent && entry.recent; });
        unused.assign(stale, free.end());
        free.erase(stale, free.end());
        for (auto& kept : free)
            kept.recent = false;
    }
    // The names have already left the free list, so the GL calls can run without the lock.
    for (auto& entry : unused)
        glDeleteTextures(1, &entry.name);
}

std::shared_ptr<VideoTexture> VideoTextureCache::createTextureFromImage(const PixelBuffer& buffer, unsigned target,
                                                                        int internalFormat, int width, int height,
                                                                        unsigned format, unsigned type,
                                                                        int planeIndex)
{
    auto refuse = [&](const char* why) -> std::shared_ptr<VideoTexture> {
        std::fprintf(stderr, "VideoTextureCache: cannot make a texture of plane %d (%s)\n", planeIndex, why);
        return nullptr;
    };
    if (planeIndex < 0 || planeIndex >= buffer.planeCount())
        return refuse("no such plane");
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE)
        return refuse("only 2D textures of unsigned bytes");
    if (width != buffer.planeWidth(planeIndex) || height != buffer.planeHeight(planeIndex))
        return refuse("size differs from the plane");
    if (bytesPerPixelOf(format) != buffer.bytesPerPixel(planeIndex))
        return refuse("format does not fit the plane");

    // Asked on the first upload, when a context is current, and remembered from then on; a
    // negative value means not asked yet.
    if (hasBGRA_ < 0) {
        hasBGRA_ = driverHas("GL_EXT_texture_format_BGRA8888") ? 1 : 0;
        hasRowLength_ = driverHas("GL_EXT_unpack_subimage") ? 1 : 0;
    }
    const std::uint8_t* pixels = buffer.baseAddress(planeIndex);
    std::size_t stride = buffer.bytesPerRow(planeIndex);
    std::vector<std::uint8_t> swizzled;
    if (format == GL_BGRA_EXT && !hasBGRA_) {
        swizzled = swizzledBGRA(pixels, stride, width, height);
        pixels = swizzled.data();
        stride = std::size_t(width) * 4;
        format = GL_RGBA;
    }
    // GLES 2 wants the internal format to be the data's format.
    internalFormat = int(format);

    // The key uses the format actually uploaded, so a swizzled BGRA image shares names with RGBA
    // ones of its size.
    VideoTexturePool::Entry entry{0, unsigned(internalFormat), width, height};
    bool specified = false;
    {
        std::lock_guard lock(pool_->mutex);
        for (auto it = pool_->free.begin(); it != pool_->free.end(); ++it)
            if (it->internalFormat == entry.internalFormat && it->width == width && it->height == height) {
                entry = *it;
                pool_->free.erase(it);
                // The recycled texture already has storage of this format and size, so its
                // contents can be replaced without allocating again.
                specified = true;
                break;
            }
    }
    if (!specified)
        glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // The default minifying filter expects mipmaps, which are never uploaded here, and GLES 2
    // samples sizes that are not powers of two only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const int bpp = bytesPerPixelOf(format);
    const std::size_t rowBytes = std::size_t(width) * bpp;
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    auto upload = [&](const void* data) {
        if (specified)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, type, data);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, data);
    };
    if (int alignment = alignmentFor(rowBytes, stride)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        upload(pixels);
    } else if (hasRowLength_ && stride % bpp == 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, GLint(stride / bpp));
        upload(pixels);
        // Back to 0, GL's default, or later uploads elsewhere would step by this plane's stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, 0);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row uploads need existing storage, so a new name gets it first, without data.
        if (!specified)
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
        for (int y = 0; y < height; ++y)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, 1, format, type, pixels + y * stride);
    }
    // The alignment is restored for other GL code, but the texture stays bound to GL_TEXTURE_2D.
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    return std::make_shared<VideoTexture>(pool_, entry.internalFormat, entry.name, GL_TEXTURE_2D, width, height);
}

} // namespace platform
