/*
 * Works out a radial fall-off in memory and uploads it as a one-channel texture, shared by all who
 * ask through circleFrameTexture.
 */
#include "engine/render/CircleFrameTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFunctions.h"

std::shared_ptr<CircleFrameTexture> CircleFrameTexture::circleFrameTexture()
{
    // Made once and kept until the process ends; if there is no cache at that moment, it stays
    // unregistered.
    static const std::shared_ptr<CircleFrameTexture> shared = [] {
        auto texture = std::make_shared<CircleFrameTexture>();
        if (auto cache = TextureCache::theCache())
            cache->add(texture);
        return texture;
    }();
    return shared;
}

std::vector<std::uint8_t> CircleFrameTexture::discBytes()
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(side) * side);
    const float half = side / 2.0f;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float r = std::hypot(static_cast<float>(i) - half, static_cast<float>(j) - half);
            // At (192, 128) r is 64, so 0.5 x 255 = 127.5 is cut to 127. In the corner (0, 0) r is
            // about 181, and max keeps the negative result from being converted to an unsigned
            // byte.
            bytes[static_cast<std::size_t>(j) * side + i] = static_cast<std::uint8_t>(std::max(1.0f - r / half, 0.0f) * 255.0f);
        }
    }
    return bytes;
}

bool CircleFrameTexture::load()
{
    const std::vector<std::uint8_t> bytes = discBytes();
    GLScope gl(*this);
    if (!Texture::load())
        return false;
    // The rows are packed without padding; the default alignment of 4 would misread them for a
    // side not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, side, side, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes.data());
    setUploadedSize(side, side);
    return true;
}
