/*
 * Runs a supplied closure as the last step of loading, once the base texture has loaded.
 */
#include "engine/render/BlockTexture.h"

#include "engine/render/TextureCache.h"

std::shared_ptr<BlockTexture> BlockTexture::cachedBlockTexture()
{
    auto texture = std::make_shared<BlockTexture>();
    if (auto cache = TextureCache::theCache())
        cache->add(texture);
    return texture;
}

bool BlockTexture::load()
{
    if (!Texture::load())
        return false;
    // A copy is run, so a closure that replaces the load block does not destroy itself while
    // running.
    const LoadBlock block = loadBlock();
    return block ? block() : false;
}

BlockTexture::LoadBlock BlockTexture::loadBlock() const
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    return loadBlock_;
}

void BlockTexture::setLoadBlock(LoadBlock block)
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    loadBlock_ = std::move(block);
}
