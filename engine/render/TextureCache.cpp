/*
 * Keeps the list of textures, the most recently created cache and the shared loading queue. Walks
 * over the textures hold the GL lock throughout but iterate over a snapshot, so the list mutex is
 * free while each texture takes its own lock. The order is GL lock first, then list mutex.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/Texture.h"
#include "platform/gl/GLContext.h"
#include "platform/runloop/SerialQueue.h"

namespace {

std::mutex& theCacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<TextureCache>& theCacheSlot()
{
    static std::shared_ptr<TextureCache> cache;
    return cache;
}

} // namespace

// The GL lock of the cache's context for a scope (nothing when the context is gone).
class TextureCache::ContextLock {
public:
    // The shared pointer pins the context, so the destructor unlocks the same object that was
    // locked.
    explicit ContextLock(const TextureCache& cache) : context_(cache.context())
    {
        if (context_)
            context_->lock();
    }
    ~ContextLock()
    {
        if (context_)
            context_->unlock();
    }
    ContextLock(const ContextLock&) = delete;
    ContextLock& operator=(const ContextLock&) = delete;

private:
    std::shared_ptr<platform::GLContext> context_;
};

TextureCache::TextureCache(const std::shared_ptr<platform::GLContext>& context) : context_(context) {}

std::shared_ptr<TextureCache> TextureCache::create(const std::shared_ptr<platform::GLContext>& context)
{
    // The constructor is private, which rules out make_shared; shared ownership is needed for
    // weak_from_this in add.
    std::shared_ptr<TextureCache> cache(new TextureCache(context));
    textureQueue();
    std::lock_guard<std::mutex> lock(theCacheMutex());
    theCacheSlot() = cache;
    return cache;
}

std::shared_ptr<TextureCache> TextureCache::theCache()
{
    std::lock_guard<std::mutex> lock(theCacheMutex());
    return theCacheSlot();
}

platform::SerialQueue& TextureCache::textureQueue()
{
    // Kept for the whole run and never destroyed, so no load is cut off at exit by static
    // destruction order.
    static platform::SerialQueue* queue = new platform::SerialQueue("texture queue");
    return *queue;
}

void TextureCache::add(const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return;
    // Set before the texture is listed, so a walk that finds it can already reach the context
    // through it.
    texture->setCache(weak_from_this());
    ContextLock gl(*this);
    std::lock_guard<std::mutex> lock(listMutex_);
    textures_.push_back(texture);
}

std::vector<std::shared_ptr<Texture>> TextureCache::textures() const
{
    std::lock_guard<std::mutex> lock(listMutex_);
    return textures_;
}

void TextureCache::flush(bool all)
{
    ContextLock gl(*this);
    for (const auto& texture : textures()) {
        // Tested first, so preserved textures survive even when `all` is true.
        if (texture->preserve())
            continue;
        if (all || !texture->inUse())
            texture->flush();
    }
}

void TextureCache::clearInUse()
{
    // Shares the GL lock with flush, so a flush cannot run while the marks are half cleared.
    ContextLock gl(*this);
    for (const auto& texture : textures())
        texture->setInUse(false);
}
