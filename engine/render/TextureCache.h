#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace platform {
class GLContext;
class SerialQueue;
}
class Texture;

// The registry of every texture. It never removes one: a flush frees only the GL texture and the
// pixel copy, and the texture loads itself again at its next use.
//
// The render pass calls clearInUse at its start, so `inUse` means "asked for in this pass";
// a memory warning calls flush(false), resigning active flush(true). `preserve` exempts a
// texture from both.
class TextureCache : public std::enable_shared_from_this<TextureCache> {
public:
    // Keeps the context weakly, makes the texture queue if there is none yet and becomes theCache.
    static std::shared_ptr<TextureCache> create(const std::shared_ptr<platform::GLContext>& context);

    // The cache made last (nullptr before the first).
    static std::shared_ptr<TextureCache> theCache();
    // The serial queue "texture queue" on which asynchronous textures load; kept for the run.
    static platform::SerialQueue& textureQueue();

    // Sets the texture's cache to this one and appends it, under the GL lock.
    void add(const std::shared_ptr<Texture>& texture);
    // Under the GL lock, in list order: skips preserved textures, flushes the others that are
    // not in use, or all of them when `all`.
    void flush(bool all);
    // Under the GL lock, clears every texture's in-use mark.
    void clearInUse();

    std::shared_ptr<platform::GLContext> context() const { return context_.lock(); }
    // A snapshot of the list, in registration order.
    std::vector<std::shared_ptr<Texture>> textures() const;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    explicit TextureCache(const std::shared_ptr<platform::GLContext>& context);
    class ContextLock;

    std::weak_ptr<platform::GLContext> context_;
    mutable std::mutex listMutex_;
    std::vector<std::shared_ptr<Texture>> textures_;
};
