#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {
class GLContext;
}
class TextureCache;

// What every render pass relies on besides the scene's own drawing, shared by the application's
// view and the headless tool so that the two cannot drift apart: the one texture cache of the GL
// context, whose in-use marks and scratch pool each pass starts afresh, and the texture queue on
// which file textures load.
//
// Without the cache a file texture has no context to upload into (it draws black); without the
// per-pass marking every staged pass makes a new viewport-sized scratch texture.
class RenderPassServices {
public:
    // Makes the context's texture cache, which becomes TextureCache::theCache.
    explicit RenderPassServices(const std::shared_ptr<platform::GLContext>& context);
    // Waits for the texture loads asked for so far (as waitForTextureLoads).
    ~RenderPassServices();
    RenderPassServices(const RenderPassServices&) = delete;
    RenderPassServices& operator=(const RenderPassServices&) = delete;

    const std::shared_ptr<TextureCache>& textureCache() const { return cache_; }

    // At the start of every pass, with the GL lock held: "in use" then means asked for in this
    // pass, and pooled scratch textures that no stage takes again are marked unused (and dropped
    // once idle for long).
    static void beginPass();

    // Waits until the texture queue has run every load asked for so far. The loads upload under
    // the GL lock, so a caller that holds it lets go of it meanwhile.
    void waitForTextureLoads() const;
    // Runs `pass` and waits for the loads it asked for; when one has come in, runs it again (a few
    // rounds at most: one texture may be made from another). Headless, no later frame would show
    // them. A load that fails ends the rounds, since it waits a while before trying again.
    void drawWithTexturesLoaded(const std::function<void()>& pass) const;
    // Textures of the cache that hold GL storage now.
    std::size_t liveTextureCount() const;

private:
    // Textures of the cache loaded on the texture queue, the file textures among them.
    std::size_t queueLoadedCount() const;

    std::shared_ptr<TextureCache> cache_;
};
