/*
 * Fills a square luminance texture with random bytes. The bytes are drawn first and the generator
 * lock is released before the GL scope opens, so other threads can draw numbers during the upload.
 */
#include "engine/render/RandomTexture.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/render/Numeric.h"
#include "engine/render/TextureCache.h"

std::shared_ptr<RandomTexture> RandomTexture::randomTexture()
{
    static const std::shared_ptr<RandomTexture> shared = [] {
        auto texture = std::make_shared<RandomTexture>();
        if (auto cache = TextureCache::theCache())
            cache->add(texture);
        return texture;
    }();
    return shared;
}

bool RandomTexture::load()
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(side) * side);
    {
        // One run of the sequence, not interleaved with other threads' draws.
        RandomGeneratorLock lock;
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(randomNext() & 0xFF);
    }
    GLScope gl(*this);
    // The base class must succeed before the pixels are uploaded.
    if (!Texture::load())
        return false;
    // The vector has no padding between rows, whatever the side.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, side, side, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes.data());
    setUploadedSize(side, side);
    return true;
}
