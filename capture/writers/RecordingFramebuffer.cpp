/*
 * Makes, binds, reads and deletes one offscreen colour and depth target. create builds the GL
 * objects and hands out a target only when GL accepts the combination; a pass then calls bind and
 * draws, and readInto copies the pixels out. The target shares ownership of its context, so the
 * context is still there when the destructor deletes the objects.
 */
#include "capture/writers/RecordingFramebuffer.h"

#include <GLES2/gl2.h>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/av/VideoFrame.h"

std::unique_ptr<RecordingFramebuffer> RecordingFramebuffer::create(int width, int height,
                                                                   std::shared_ptr<platform::GLContext> context) {
    if (width <= 0 || height <= 0 || !context) return nullptr;
    // Declared before target, so on the incomplete path target is destroyed while this lock is
    // still held. Its destructor locks again, which means the lock must allow nesting on one
    // thread.
    platform::GLLock lock(*context);
    std::unique_ptr<RecordingFramebuffer> target(new RecordingFramebuffer(width, height, std::move(context)));
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);

    // Working on unit 1 leaves the texture bound to unit 0 alone. The new texture stays bound on
    // unit 1 afterwards, and unit 0 is the active one again.
    glActiveTexture(GL_TEXTURE1);
    glGenTextures(1, &target->texture_);
    glBindTexture(GL_TEXTURE_2D, target->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // OpenGL ES 2 samples a texture whose sides are not powers of two, such as 1280 x 720, only
    // with clamped edges and a filter without mipmaps; the default minifying filter uses mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);

    glGenFramebuffers(1, &target->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture_, 0);
    glGenRenderbuffers(1, &target->depthRenderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthRenderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depthRenderbuffer_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Restored before the completeness test, so both outcomes leave the caller's framebuffer
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    if (!complete) return nullptr; // the destructor deletes what was made
    return target;
}

RecordingFramebuffer::RecordingFramebuffer(int width, int height, std::shared_ptr<platform::GLContext> context)
    : width_(width), height_(height), context_(std::move(context)) {}

RecordingFramebuffer::~RecordingFramebuffer() {
    if (!context_) return;
    platform::GLLock lock(*context_);
    deleteObjects();
}

void RecordingFramebuffer::deleteObjects() {
    // The framebuffer goes first so that it no longer holds its attachments when they are deleted.
    // Zeroing the names makes a second call harmless.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthRenderbuffer_) glDeleteRenderbuffers(1, &depthRenderbuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = depthRenderbuffer_ = texture_ = 0;
}

void RecordingFramebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

bool RecordingFramebuffer::readInto(platform::VideoFrame& frame) const {
    // glReadPixels is given no buffer size, so a smaller frame would be written past its end.
    if (frame.width() != width_ || frame.height() != height_ || frame.format() != platform::VideoFrame::Format::RGBA)
        return false;
    // Drops errors left by earlier GL calls, so that the final check speaks for this read alone.
    // The limit of 8 keeps a context that reports errors endlessly from hanging the loop.
    for (int stale = 0; stale < 8 && glGetError() != GL_NO_ERROR; ++stale) {
    }
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // RGBA rows are a multiple of 4 bytes (width 3 gives 12), so this alignment adds no padding
    // and the rows land back to back in the frame.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    return glGetError() == GL_NO_ERROR;
}
