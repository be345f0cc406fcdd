#include "platform/media/capture/VideoTexture.h"

#include "platform/media/capture/VideoTexturePool.h"

namespace platform {

VideoTexture::VideoTexture(std::weak_ptr<VideoTexturePool> pool, unsigned internalFormat, unsigned name,
                           unsigned target, int width, int height)
    : pool_(std::move(pool)), internalFormat_(internalFormat), name_(name), target_(target), width_(width),
      height_(height)
{
}

VideoTexture::~VideoTexture()
{
    // Without its cache the name can only leak: deleting it needs the GL lock, which a frame's
    // release may not hold.
    if (auto pool = pool_.lock())
        pool->giveBack({name_, internalFormat_, width_, height_});
}

} // namespace platform
