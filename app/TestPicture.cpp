/*
 * Draws seven colour bars and a moving marker using nothing but scissored clears, so it needs no
 * shaders or vertex data. Each frame takes the GL lock, makes the framebuffer match the layer's
 * pixel size, draws and presents. The helpers take no lock themselves and rely on their caller
 * holding it.
 */
#include "app/TestPicture.h"

#include <GLES2/gl2.h>

#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLLock.h"

namespace {

struct Bar { float r, g, b; };
constexpr Bar bars[] = {
    {0.75f, 0.75f, 0.75f}, {0.75f, 0.75f, 0}, {0, 0.75f, 0.75f}, {0, 0.75f, 0},
    {0.75f, 0, 0.75f},     {0.75f, 0, 0},     {0, 0, 0.75f},
};
constexpr int barCount = sizeof(bars) / sizeof(bars[0]);

} // namespace

// Both objects are kept by reference and must outlive this one, whose destructor still uses the
// context. No GL call is made before the first drawFrame.
TestPicture::TestPicture(platform::GLContext& context, platform::DrawableLayer& layer)
    : context_(context), layer_(layer) {}

TestPicture::~TestPicture() {
    platform::GLLock lock(context_);
    deleteFramebuffer();
}

void TestPicture::deleteFramebuffer() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorRenderbuffer_) glDeleteRenderbuffers(1, &colorRenderbuffer_);
    // Zeroed names make a repeated call do nothing and force the next prepareFramebuffer to build
    // anew.
    framebuffer_ = colorRenderbuffer_ = 0;
    width_ = height_ = 0;
}

bool TestPicture::prepareFramebuffer() {
    if (framebuffer_ && width_ == layer_.pixelWidth() && height_ == layer_.pixelHeight()) return true;
    deleteFramebuffer();
    if (layer_.pixelWidth() <= 0 || layer_.pixelHeight() <= 0) return false;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorRenderbuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    // The call names no renderbuffer, so the right one has to be bound before it.
    if (!layer_.renderbufferStorage(context_)) {
        deleteFramebuffer();
        return false;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer_);
    width_ = layer_.pixelWidth();
    height_ = layer_.pixelHeight();
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool TestPicture::drawFrame(int frameNumber) {
    platform::GLLock lock(context_);
    if (!prepareFramebuffer()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < barCount; ++i) {
        // Multiplying before dividing shares out the remainder: a width of 100 gives edges 0, 14,
        // 28, 42, 57, 71, 85 and 100, without gaps.
        int x0 = width_ * i / barCount;
        int x1 = width_ * (i + 1) / barCount;
        // GL counts y from the bottom. Subtracting the quarter, rather than taking three quarters,
        // loses no row: 270 splits into 67 and 203.
        glScissor(x0, height_ / 4, x1 - x0, height_ - height_ / 4);
        glClearColor(bars[i].r, bars[i].g, bars[i].b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A bar that sweeps along the bottom quarter shows that frames keep coming.
    glScissor(0, 0, width_, height_ / 4);
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The marker moves 8 pixels a frame and wraps: at a width of 640, frame 79 stands at 632 and
    // frame 80 at 0.
    int sweep = width_ > 0 ? (frameNumber * 8) % width_ : 0;
    glScissor(sweep, 0, width_ / 16 + 1, height_ / 4);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor box would clip later clears and drawing in this context.
    glDisable(GL_SCISSOR_TEST);
    // Bound again because prepareFramebuffer returns early, without binding, when the size is
    // unchanged.
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    return layer_.presentRenderbuffer();
}
