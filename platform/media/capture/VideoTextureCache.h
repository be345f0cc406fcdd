#pragma once

#include <memory>

namespace platform {

class PixelBuffer;
class VideoTexture;
struct VideoTexturePool;

// Turns the planes of pixel buffers into GL textures, reusing texture names between frames.
//
// Call it with the GL lock held (the context current). Planes and GL formats pair up as on GLES 2:
// a one-byte plane (NV12 luma) as GL_LUMINANCE or GL_ALPHA, a two-byte plane (NV12 CbCr) as
// GL_LUMINANCE_ALPHA, a BGRA buffer as GL_BGRA_EXT (swizzled into GL_RGBA storage when the driver
// lacks BGRA textures) or as GL_RGBA (the bytes as they are). Padded rows are honoured.
class VideoTextureCache {
public:
    VideoTextureCache();
    // Deletes every reusable name; call it with the GL lock held.
    ~VideoTextureCache();
    VideoTextureCache(const VideoTextureCache&) = delete;
    VideoTextureCache& operator=(const VideoTextureCache&) = delete;

    // The texture of one plane, left bound to `target` on the active texture unit with linear
    // filtering and clamp-to-edge wrapping; nullptr (with a message on stderr) when the plane
    // does not exist or does not match the size and formats given.
    std::shared_ptr<VideoTexture> createTextureFromImage(const PixelBuffer& buffer, unsigned target,
                                                         int internalFormat, int width, int height,
                                                         unsigned format, unsigned type, int planeIndex);

    // Deletes the texture names no frame holds that have waited a whole flush for reuse. A name
    // given back since the last flush stays for the next frame: a stream of frames then uploads
    // into the same storage each time instead of freeing and allocating a full frame of texture.
    void flush();

private:
    void deleteFreeNames(bool keepRecent);

    std::shared_ptr<VideoTexturePool> pool_;
    int hasBGRA_ = -1;     // -1 until asked of the driver
    int hasRowLength_ = -1;
};

} // namespace platform
