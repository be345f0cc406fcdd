#pragma once

#include <memory>

namespace platform {

struct VideoTexturePool;

// A GL texture holding one plane of a pixel buffer, made by VideoTextureCache. Releasing it hands
// the texture name back to the cache for the next frame of the same size; no GL call happens then.
class VideoTexture {
public:
    VideoTexture(std::weak_ptr<VideoTexturePool> pool, unsigned internalFormat, unsigned name, unsigned target, int width,
                 int height);
    ~VideoTexture();
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    unsigned name() const { return name_; }
    unsigned target() const { return target_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::weak_ptr<VideoTexturePool> pool_;
    unsigned internalFormat_;
    unsigned name_;
    unsigned target_;
    int width_, height_;
};

} // namespace platform
