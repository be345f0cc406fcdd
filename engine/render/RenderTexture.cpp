/*
 * Makes the framebuffer, colour texture and optional depth buffer of a render texture on first
 * use, and keeps a pool of short-lived ones for reuse. A draw goes through bind, which asks fb for
 * the framebuffer and so triggers load; flush deletes the GL objects and the next use builds them
 * again. Borrowed textures leave the pool through take and come back through put, while mark ages
 * those that stay there. Locks are taken in the order GL lock, then pool or texture lock, so the
 * pool gathers textures under its own lock and flushes them after letting go.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/TextureCache.h"
#include "platform/gl/RGBATexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <vector>

namespace {

// A format of 0 means no colour storage; load then skips glTexImage2D.
struct ColourFormat {
    GLenum format = 0;
    GLenum type = 0;
};

// Despite the name of the bitsPerPixel property, the value that reaches this switch counts bytes:
// 4 gives RGBA with 8 bits a channel, 2 packs a pixel into one 16-bit short.
ColourFormat colourFormat(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return {GL_RED_EXT, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case 4: return {GL_RGBA, GL_UNSIGNED_BYTE};
    default: return {};
    }
}

// Drops the fraction: 100.7 becomes 100, and 0.5 becomes 0, which load refuses as an empty size.
int pixels(float extent) { return static_cast<int>(extent); }

// Bound in place of a render texture without storage: complete, one pixel, never
// shown, so a clear or draw meant for the texture cannot reach the window
// (framebuffer 0). Made once, in the one GL context of the process.
GLuint sinkFramebuffer() {
    static GLuint framebuffer = [] {
        // The binding is saved and put back, so that the first call, which makes the sink, leaves
        // the same framebuffer bound as later calls do.
        GLint previousFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        const GLuint texture = platform::makeRGBATexture(1, 1, nullptr);
        GLuint sink = 0;
        glGenFramebuffers(1, &sink);
        glBindFramebuffer(GL_FRAMEBUFFER, sink);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
        return sink;
    }();
    return framebuffer;
}

}  // namespace

// Holds only textures that nobody has borrowed, plus the shared pair, which sits outside the
// ageing. The mutex is public because RenderTexture's static functions lock it themselves to reach
// the pair.
class ScratchPool {
public:
    static ScratchPool& shared() {
        static ScratchPool pool;
        return pool;
    }

    // Hands over the pool's own reference, so two borrowers cannot get the same entry. Nothing
    // here clears the texture: a borrower finds the last user's content unless it was flushed in
    // between. Null means no exact match, and the caller makes a new one.
    std::shared_ptr<RenderTexture> take(platform::Size size, int bytesPerPixel, bool depth) {
        std::lock_guard lock(mutex_);
        auto match = std::find_if(textures_.begin(), textures_.end(), [&](const auto& texture) {
            return texture->size() == size && texture->bitsPerPixel() == bytesPerPixel && texture->depth() == depth;
        });
        if (match == textures_.end()) return nullptr;
        std::shared_ptr<RenderTexture> taken = std::move(*match);
        textures_.erase(match);
        return taken;
    }

    // Marks the texture as used in this pass and restarts its idle count, so the next mark finds
    // it fresh. While exists_ is false the texture is not kept, and it lives on only through its
    // other owners.
    void put(const std::shared_ptr<RenderTexture>& texture) {
        std::lock_guard lock(mutex_);
        if (!exists_) return;  // before the first render pass there is no pool to return to
        texture->scratchUsed_ = true;
        texture->idlePasses_ = 0;
        texture->setInUse(false);
        textures_.push_back(texture);
    }

    // Flushing takes the GL lock, which is taken before the pool's lock, never after:
    // the textures to flush are collected under the pool's lock and flushed outside it.
    void mark() {
        flushAll(dropIdle());
    }

    // Frees the GPU storage but keeps the entries in the pool, so a later take can still match
    // them and their next use rebuilds the framebuffer. The copied pointers keep the textures
    // alive once the lock is released.
    void flushOld() {
        std::vector<std::shared_ptr<RenderTexture>> old;
        {
            std::lock_guard lock(mutex_);
            for (const auto& texture : textures_)
                if (!texture->scratchUsed_) old.push_back(texture);
        }
        flushAll(old);
    }

    // Clearing exists_ makes put turn textures away again until the next mark.
    void reset() {
        std::vector<std::shared_ptr<RenderTexture>> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(textures_);
            exists_ = false;
            shared1_.reset();
            shared2_.reset();
        }
        flushAll(all);
    }

    std::recursive_mutex mutex_;
    std::shared_ptr<RenderTexture> shared1_, shared2_;  // guarded by mutex_

private:
    // Runs once per mark. A texture released in this pass gets count 0 at the next mark and loses
    // its used flag; the following marks count 1, 2 and so on. With a limit of 60 it is dropped at
    // the 61st mark after its release, unless it is taken and released again before.
    std::vector<std::shared_ptr<RenderTexture>> dropIdle() {
        std::lock_guard lock(mutex_);
        exists_ = true;
        std::vector<std::shared_ptr<RenderTexture>> idle;
        std::erase_if(textures_, [&](const auto& texture) {
            texture->idlePasses_ = texture->scratchUsed_ ? 0 : texture->idlePasses_ + 1;
            texture->scratchUsed_ = false;
            if (texture->idlePasses_ < RenderTexture::scratchIdlePassLimit) return false;
            idle.push_back(texture);
            return true;
        });
        return idle;
    }

    // Call it without the pool's lock, since flush takes the GL lock.
    static void flushAll(const std::vector<std::shared_ptr<RenderTexture>>& textures) {
        for (const auto& texture : textures) texture->flush();
    }

    // Set by the first mark and cleared by reset; guarded by mutex_.
    bool exists_ = false;
    std::vector<std::shared_ptr<RenderTexture>> textures_;
};

RenderTexture::RenderTexture() { setSynchronous(true); }

// GL objects are freed by flush, under the GL lock; the last owner may let go
// anywhere, where no context is current.
RenderTexture::~RenderTexture() = default;

// Takes the GL lock before the texture lock, the same order as load and flush. The call to flush
// takes both again, so both must allow re-entry by the same thread.
void RenderTexture::setSize(platform::Size size) {
    GLScope gl(*this);
    std::lock_guard lock(textureLock());
    if (size == size_) return;
    flush();
    size_ = size;
}

platform::Size RenderTexture::size() const {
    std::lock_guard lock(textureLock());
    return size_;
}

unsigned RenderTexture::depthRenderbuffer() const {
    std::lock_guard lock(textureLock());
    return depthRenderbuffer_;
}

// Writes new names over fb_ and depthRenderbuffer_ without deleting old ones, so a reload has to
// come after flush. The caller's framebuffer is bound again at the end, as a load can happen in
// the middle of a draw.
bool RenderTexture::load() {
    GLScope gl(*this);
    std::lock_guard lock(textureLock());
    const int width = pixels(size_.width);
    const int height = pixels(size_.height);
    if (width <= 0 || height <= 0) return false;
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);

    // Works on texture unit 1, so what the caller bound on unit 0 stays. Unit 1 is still the
    // active one on return.
    glActiveTexture(GL_TEXTURE1);
    glGenFramebuffers(1, &fb_);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    setGLName(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (const ColourFormat colour = colourFormat(bitsPerPixel()); colour.format != 0)
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(colour.format), width, height, 0, colour.format, colour.type, nullptr);
    // GLES 2 samples a texture whose sides are not powers of two only with edge clamping and a
    // filter without mipmaps; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glBindFramebuffer(GL_FRAMEBUFFER, fb_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth_) {
        glGenRenderbuffers(1, &depthRenderbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    }
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // With the clear colour and depth the caller has set.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    return true;
}

// Harmless on a texture that was not loaded, as names of 0 are skipped. The flushed mark is set
// even then, and load does not clear it: the owner does, through setFlushed.
void RenderTexture::flush() {
    GLScope gl(*this);
    std::lock_guard lock(textureLock());
    if (fb_ != 0) glDeleteFramebuffers(1, &fb_);
    if (depthRenderbuffer_ != 0) glDeleteRenderbuffers(1, &depthRenderbuffer_);
    fb_ = 0;
    depthRenderbuffer_ = 0;
    Texture::flush();  // the colour texture and the loaded state
    flushed_ = true;
}

unsigned RenderTexture::fb() {
    // A synchronous texture has loaded (or failed to, leaving no framebuffer) when this answers.
    loaded();
    std::lock_guard lock(textureLock());
    return fb_;
}

// Reading fb may run load, which restores the framebuffer binding and leaves the viewport alone,
// so setting the viewport first is fine.
void RenderTexture::bind() {
    const platform::Size extent = size();
    glViewport(0, 0, pixels(extent.width), pixels(extent.height));
    const unsigned framebuffer = fb();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer != 0 ? framebuffer : sinkFramebuffer());
    setInUse(true);
}

// There is one saved state per texture: a second call before restore overwrites it, and the outer
// target is lost. Different textures can nest.
void RenderTexture::saveAndBind() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFb_);
    glGetIntegerv(GL_VIEWPORT, savedVp_);
    bind();
}

// Needs an earlier saveAndBind on the same texture; without one it would bind framebuffer 0 with
// an empty viewport.
void RenderTexture::restore() {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFb_));
    glViewport(savedVp_[0], savedVp_[1], savedVp_[2], savedVp_[3]);
}

std::shared_ptr<RenderTexture> RenderTexture::cachedRenderTexture() {
    auto texture = std::make_shared<RenderTexture>();
    if (auto cache = TextureCache::theCache()) cache->add(texture);
    return texture;
}

// Fills only empty slots, so a texture that an effect has exchanged into the pair stays. The new
// ones have no size yet and get storage only after setSize.
void RenderTexture::createScratchRenderTextures() {
    ScratchPool& pool = ScratchPool::shared();
    std::lock_guard lock(pool.mutex_);
    if (!pool.shared1_) pool.shared1_ = cachedRenderTexture();
    if (!pool.shared2_) pool.shared2_ = cachedRenderTexture();
}

std::shared_ptr<RenderTexture> RenderTexture::sharedRenderTexture1() {
    ScratchPool& pool = ScratchPool::shared();
    std::lock_guard lock(pool.mutex_);
    return pool.shared1_;
}

std::shared_ptr<RenderTexture> RenderTexture::sharedRenderTexture2() {
    ScratchPool& pool = ScratchPool::shared();
    std::lock_guard lock(pool.mutex_);
    return pool.shared2_;
}

void RenderTexture::setSharedRenderTexture1(std::shared_ptr<RenderTexture> texture) {
    ScratchPool& pool = ScratchPool::shared();
    std::lock_guard lock(pool.mutex_);
    pool.shared1_ = std::move(texture);
}

void RenderTexture::setSharedRenderTexture2(std::shared_ptr<RenderTexture> texture) {
    ScratchPool& pool = ScratchPool::shared();
    std::lock_guard lock(pool.mutex_);
    pool.shared2_ = std::move(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::scratchRenderTextureWithSize(platform::Size size, int bytesPerPixel,
                                                                           bool depth) {
    // A pooled texture already has the requested size, format and depth. A new one gets them here
    // before its first load, because setDepth does not flush and would not change a framebuffer
    // that is already made.
    if (auto pooled = ScratchPool::shared().take(size, bytesPerPixel, depth)) return pooled;
    auto texture = cachedRenderTexture();
    texture->setSize(size);
    texture->setBitsPerPixel(bytesPerPixel);
    texture->setDepth(depth);
    return texture;
}

void RenderTexture::releaseScratchRenderTexture(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) ScratchPool::shared().put(texture);
}

void RenderTexture::markScratchBuffersUnused() { ScratchPool::shared().mark(); }

void RenderTexture::flushOldScratchBuffers() { ScratchPool::shared().flushOld(); }

void RenderTexture::resetScratchPoolForTesting() { ScratchPool::shared().reset(); }
