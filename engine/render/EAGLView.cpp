/*
 * Owns the framebuffer a view draws into: a colour renderbuffer with storage from the platform
 * layer and, if wanted, a depth one. setFramebuffer makes it when there is none, binds it and sets
 * the viewport; presentFramebuffer then hands the colour buffer to the layer. layoutSubviews
 * deletes it when the size has changed, so that the next setFramebuffer makes one that fits. The
 * GL work runs under the context's lock, and without a context it is skipped.
 */
#include "engine/render/EAGLView.h"

#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLLock.h"
#include "platform/services/CrashReporter.h"

#include <GLES2/gl2.h>

#include <string>

EAGLView::EAGLView() : layer_(std::make_unique<platform::DrawableLayer>()) {}

EAGLView::~EAGLView() { deleteOwnFramebuffer(); }

void EAGLView::setBounds(const platform::Rect& bounds) {
    // Only the layer learns of the new size here; an existing framebuffer keeps its old one until
    // layoutSubviews.
    bounds_ = bounds;
    layer_->setBounds(bounds.width(), bounds.height());
}
float EAGLView::contentScaleFactor() const { return layer_->contentScale(); }
void EAGLView::setContentScaleFactor(float scale) { layer_->setContentScale(scale); }

void EAGLView::setContext(std::shared_ptr<platform::GLContext> context) {
    if (context == context_) return;
    // Done while context_ is still the old one, because the framebuffer's name belongs to the
    // context that made it.
    deleteFramebuffer();
    context_ = std::move(context);
}

void EAGLView::createFramebuffer() {
    if (!context_ || defaultFramebuffer_ != 0) return;
    platform::GLLock lock(*context_);
    glGenFramebuffers(1, &defaultFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    glGenRenderbuffers(1, &colorRenderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    layer_->renderbufferStorage(*context_);
    // The layer decides the storage, so its size in pixels is read back; the depth buffer, the
    // viewport and layoutSubviews rely on it.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &framebufferWidth_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &framebufferHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer_);
    if (needsDepth_) {
        glGenRenderbuffers(1, &depthRenderbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
        // OpenGL ES 2 wants all attachments of a framebuffer to have the same size.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, framebufferWidth_, framebufferHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    }
    // Drawing into an incomplete framebuffer (a minimised window has no pixels) does
    // nothing; the log makes the cause findable.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        platform::CrashReporter::shared().debugLog("EAGLView: framebuffer " + std::to_string(framebufferWidth_) + "x" +
                                                   std::to_string(framebufferHeight_) + " incomplete, status " +
                                                   std::to_string(status));
}

void EAGLView::deleteFramebuffer() { deleteOwnFramebuffer(); }

void EAGLView::deleteOwnFramebuffer() {
    if (!context_) return;
    platform::GLLock lock(*context_);
    // Each name is set to 0 once deleted, so a second call does nothing and createFramebuffer sees
    // that it must make a new one.
    if (defaultFramebuffer_ != 0) {
        glDeleteFramebuffers(1, &defaultFramebuffer_);
        defaultFramebuffer_ = 0;
    }
    if (colorRenderbuffer_ != 0) {
        glDeleteRenderbuffers(1, &colorRenderbuffer_);
        colorRenderbuffer_ = 0;
    }
    if (depthRenderbuffer_ != 0) {
        glDeleteRenderbuffers(1, &depthRenderbuffer_);
        depthRenderbuffer_ = 0;
    }
}

void EAGLView::setFramebuffer() {
    if (!context_) return;
    platform::GLLock lock(*context_);
    // createFramebuffer takes the same context's lock while it is held here, so the lock has to
    // allow nesting on one thread.
    if (defaultFramebuffer_ == 0) createFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
}

bool EAGLView::presentFramebuffer() {
    if (!context_) return false;
    platform::GLLock lock(*context_);
    // Bound again because with a depth buffer createFramebuffer leaves that one bound, and other
    // drawing may have bound its own.
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    return layer_->presentRenderbuffer();
}

void EAGLView::layoutSubviews() {
    if (!context_) return;
    platform::GLLock lock(*context_);
    // Cut to whole pixels: a width of 101 at scale 1.5 is 151.5 and counts as 151.
    const int width = static_cast<int>(bounds_.width() * contentScaleFactor());
    const int height = static_cast<int>(bounds_.height() * contentScaleFactor());
    if (width != framebufferWidth_ || height != framebufferHeight_) deleteFramebuffer();
}
