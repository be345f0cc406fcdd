#pragma once

#include "engine/render/Texture.h"
#include "platform/foundation/Geometry.h"

#include <atomic>
#include <memory>

// An offscreen framebuffer whose colour attachment is a texture: a stage draws
// into it, a later draw samples it through the inherited `name`. It is a
// synchronous Texture, so the TextureCache may flush it like any other. The framebuffer is made at
// first use (`fb`, `bind`, `name`) and dropped by `flush`, which sets `flushed` so
// that the owner knows its content is gone; the next use rebuilds it cleared.
//
// Colour storage by bytes per pixel: 1 red only (EXT_texture_rg), 2 RGBA 5551,
// 4 RGBA8; any other value gives no storage. `depth` adds a 16-bit depth buffer.
//
// Scratch pool: short-lived render textures borrowed by exact match of size,
// bytes per pixel and depth; taken out while in use, put back on release. A pooled
// texture that nobody takes for scratchIdlePassLimit render passes is flushed and
// dropped, so sizes the window no longer has do not hold GPU memory.
//
// All GL work needs the GL lock.
class RenderTexture : public Texture {
public:
    // About a second of frames.
    static constexpr int scratchIdlePassLimit = 60;

    RenderTexture();
    ~RenderTexture() override;

    // A different size flushes first; the same size keeps the content.
    void setSize(platform::Size size);
    platform::Size size() const;

    // Makes the framebuffer; false when the width or the height is 0.
    bool load() override;
    // Also deletes the framebuffer and the depth buffer, and sets `flushed`.
    void flush() override;

    // The framebuffer (loads when needed), 0 when there is no storage.
    unsigned fb();
    // Viewport over the whole texture, then its framebuffer. Without storage it binds
    // a framebuffer that draws nowhere, never the window's.
    void bind();
    void saveAndBind();
    void restore();

    bool flushed() const { return flushed_; }
    void setFlushed(bool flushed) { flushed_ = flushed; }
    bool scratchUsed() const { return scratchUsed_; }
    void setScratchUsed(bool used) { scratchUsed_ = used; }
    bool depth() const { return depth_; }
    void setDepth(bool depth) { depth_ = depth; }
    unsigned depthRenderbuffer() const;

    // A new render texture registered in TextureCache::theCache (when there is one).
    static std::shared_ptr<RenderTexture> cachedRenderTexture();

    // The spare pair that frame-accumulating effects exchange with their own history.
    static void createScratchRenderTextures();
    static std::shared_ptr<RenderTexture> sharedRenderTexture1();
    static std::shared_ptr<RenderTexture> sharedRenderTexture2();
    static void setSharedRenderTexture1(std::shared_ptr<RenderTexture> texture);
    static void setSharedRenderTexture2(std::shared_ptr<RenderTexture> texture);

    static std::shared_ptr<RenderTexture> scratchRenderTextureWithSize(platform::Size size, int bytesPerPixel,
                                                                       bool depth = false);
    static void releaseScratchRenderTexture(const std::shared_ptr<RenderTexture>& texture);
    // At the start of every render pass; also drops long-idle pooled textures.
    static void markScratchBuffersUnused();
    // Flushes pooled textures not released since the last mark.
    static void flushOldScratchBuffers();
    // For tests: forgets the pool and the shared pair, as before the first pass.
    static void resetScratchPoolForTesting();

private:
    friend class ScratchPool;

    platform::Size size_;  // guarded by the texture lock, like the GL names
    unsigned fb_ = 0;
    unsigned depthRenderbuffer_ = 0;
    std::atomic<bool> flushed_{false};
    std::atomic<bool> scratchUsed_{false};
    bool depth_ = false;
    int savedFb_ = 0;
    int savedVp_[4] = {};
    int idlePasses_ = 0;  // guarded by the pool's lock
};
