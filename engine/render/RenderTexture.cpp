#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <vector>

namespace {

struct ColourFormat {
    GLenum format = 0;
    GLenum type = 0;
};

ColourFormat colourFormat(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return {GL_RED_EXT, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case 4: return {GL_RGBA, GL_UNSIGNED_BYTE};
    default: return {};
    }
}

int pixels(float extent) { return static_cast<int>(extent); }

// Bound in place of a render texture without storage: complete, one pixel, never
// shown, so a clear or draw meant for the texture cannot reach the window
// (framebuffer 0). Made once, in the one GL context of the process.
GLuint sinkFramebuffer() {
    static GLuint framebuffer = [] {
        GLint previousTexture = 0, previousFramebuffer = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        GLuint texture = 0, sink = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &sink);
        glBindFramebuffer(GL_FRAMEBUFFER, sink);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
        return sink;
    }();
    return framebuffer;
}

}  // namespace

class ScratchPool {
public:
    static ScratchPool& shared() {
        static ScratchPool pool;
        return pool;
    }

    std::shared_ptr<RenderTexture> take(platform::Size size, int bytesPerPixel, bool depth) {
        std::lock_guard lock(mutex_);
        auto match = std::find_if(textures_.begin(), textures_.end(), [&](const auto& texture) {
            return texture->size_ == size && texture->bitsPerPixel_ == bytesPerPixel && texture->depth_ == depth;
        });
        if (match == textures_.end()) return nullptr;
        std::shared_ptr<RenderTexture> taken = std::move(*match);
        textures_.erase(match);
        return taken;
    }

    void put(const std::shared_ptr<RenderTexture>& texture) {
        std::lock_guard lock(mutex_);
        if (!exists_) return;  // before the first render pass there is no pool to return to
        texture->scratchUsed_ = true;
        texture->idlePasses_ = 0;
        texture->inUse_ = false;
        textures_.push_back(texture);
    }

    void mark() {
        std::lock_guard lock(mutex_);
        exists_ = true;
        std::erase_if(textures_, [](const auto& texture) {
            texture->idlePasses_ = texture->scratchUsed_ ? 0 : texture->idlePasses_ + 1;
            texture->scratchUsed_ = false;
            if (texture->idlePasses_ < RenderTexture::scratchIdlePassLimit) return false;
            texture->flush();
            return true;
        });
    }

    void flushOld() {
        std::lock_guard lock(mutex_);
        for (const auto& texture : textures_)
            if (!texture->scratchUsed_) texture->flush();
    }

    void reset() {
        std::lock_guard lock(mutex_);
        for (const auto& texture : textures_) texture->flush();
        textures_.clear();
        exists_ = false;
        shared1_.reset();
        shared2_.reset();
    }

    std::recursive_mutex mutex_;
    std::shared_ptr<RenderTexture> shared1_, shared2_;  // guarded by mutex_

private:
    bool exists_ = false;
    std::vector<std::shared_ptr<RenderTexture>> textures_;
};

RenderTexture::RenderTexture() = default;

// GL objects are freed by flush, under the GL lock; the last owner may let go
// anywhere, where no context is current.
RenderTexture::~RenderTexture() = default;

void RenderTexture::setSize(platform::Size size) {
    std::lock_guard lock(lock_);
    if (size == size_) return;
    flush();
    size_ = size;
}

platform::Size RenderTexture::size() const {
    std::lock_guard lock(lock_);
    return size_;
}

unsigned RenderTexture::depthRenderbuffer() const {
    std::lock_guard lock(lock_);
    return depthRenderbuffer_;
}

bool RenderTexture::load() {
    const int width = pixels(size_.width);
    const int height = pixels(size_.height);
    if (width <= 0 || height <= 0) return false;
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);

    glActiveTexture(GL_TEXTURE1);
    glGenFramebuffers(1, &fb_);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (const ColourFormat colour = colourFormat(bitsPerPixel_); colour.format != 0)
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(colour.format), width, height, 0, colour.format, colour.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glBindFramebuffer(GL_FRAMEBUFFER, fb_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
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

void RenderTexture::flush() {
    std::lock_guard lock(lock_);
    loaded_ = false;
    if (fb_ != 0) glDeleteFramebuffers(1, &fb_);
    if (name_ != 0) glDeleteTextures(1, &name_);
    if (depthRenderbuffer_ != 0) glDeleteRenderbuffers(1, &depthRenderbuffer_);
    fb_ = 0;
    name_ = 0;
    depthRenderbuffer_ = 0;
    flushed_ = true;
}

bool RenderTexture::loaded() {
    std::lock_guard lock(lock_);
    if (!loaded_) loaded_ = load();
    // A render texture loads synchronously: it answers loaded even when the load
    // failed, and then has no names.
    return true;
}

unsigned RenderTexture::name() {
    inUse_ = true;
    std::lock_guard lock(lock_);
    loaded();
    return name_;
}

unsigned RenderTexture::fb() {
    std::lock_guard lock(lock_);
    loaded();
    return fb_;
}

void RenderTexture::bind() {
    const platform::Size extent = size();
    glViewport(0, 0, pixels(extent.width), pixels(extent.height));
    const unsigned framebuffer = fb();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer != 0 ? framebuffer : sinkFramebuffer());
    inUse_ = true;
}

void RenderTexture::saveAndBind() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFb_);
    glGetIntegerv(GL_VIEWPORT, savedVp_);
    bind();
}

void RenderTexture::restore() {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFb_));
    glViewport(savedVp_[0], savedVp_[1], savedVp_[2], savedVp_[3]);
}

std::shared_ptr<RenderTexture> RenderTexture::cachedRenderTexture() { return std::make_shared<RenderTexture>(); }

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
