/*
 * Gives the bound renderbuffer a texture's pixels as its storage and later brings those pixels to
 * the window or into memory. renderbufferStorage() checks the request, ties the layer to the
 * context, drops the old storage, then makes a texture, an EGLImage of it and the renderbuffer's
 * storage from that image. presentRenderbuffer() takes the texture one of two ways: readBack()
 * copies it into lastPresented_, drawToWindow() draws it with the blitter and swaps. The layer
 * holds its context only weakly, so presenting and destruction first check that it still lives.
 */
#include "platform/gl/DrawableLayer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/gl/RGBATexture.h"
#include "platform/gl/TextureBlitter.h"
#include "platform/gl/Window.h"

namespace platform {

namespace {

struct ImageFunctions {
    PFNEGLCREATEIMAGEKHRPROC createImage = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC destroyImage = nullptr;
    PFNGLEGLIMAGETARGETRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;

    bool complete() const { return createImage && destroyImage && renderbufferStorage; }
};

const ImageFunctions& imageFunctions() {
    // Loaded once, on the first call, and then shared by every layer.
    static const ImageFunctions functions = [] {
        ImageFunctions loaded;
        loaded.createImage = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
        loaded.destroyImage = reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
        loaded.renderbufferStorage = reinterpret_cast<PFNGLEGLIMAGETARGETRENDERBUFFERSTORAGEOESPROC>(
            eglGetProcAddress("glEGLImageTargetRenderbufferStorageOES"));
        return loaded;
    }();
    return functions;
}

bool canShareStorage(const GLContext& context) {
    // The extension strings are asked as well as the pointers, because eglGetProcAddress may
    // return a non-null pointer for a function the driver does not support.
    return context.hasEGLExtension("EGL_KHR_gl_texture_2D_image") && context.hasExtension("GL_OES_EGL_image") &&
           imageFunctions().complete();
}

GLuint makeStorageTexture(int width, int height) {
    // Linear, clamped and without mipmaps: complete as it is, which an EGLImage source must be.
    return makeRGBATexture(width, height, nullptr);
}

// Restores the framebuffer and viewport that were bound when it was made.
class FramebufferScope {
public:
    FramebufferScope() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }
    ~FramebufferScope() {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }
    FramebufferScope(const FramebufferScope&) = delete;
    FramebufferScope& operator=(const FramebufferScope&) = delete;

private:
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {};
};

} // namespace

// Defined here rather than in the header, since the unique_ptr member needs the complete
// TextureBlitter type.
DrawableLayer::DrawableLayer() = default;

DrawableLayer::~DrawableLayer() {
    std::shared_ptr<GLContext> context = context_.lock();
    if (!context) {
        if (blitter_) {
            blitter_->abandon(); // its objects went with the context
        }
        return;
    }
    // Declared after context, so the lock is released before what may be the last reference to the
    // context goes. blitter_ is reset by hand because the member's own destruction would come
    // after the unlock.
    GLLock lock(*context);
    releaseStorage();
    blitter_.reset();
}

int DrawableLayer::pixelWidth() const {
    // Truncation example: 187.5 points at scale 1.5 are 281.25, hence 281 pixels. A layer narrower
    // than one pixel gives 0, which renderbufferStorage() refuses.
    return int(boundsWidth_ * contentScale_);
}

int DrawableLayer::pixelHeight() const {
    return int(boundsHeight_ * contentScale_);
}

bool DrawableLayer::renderbufferStorage(GLContext& context) {
    if (context.lockDepth() == 0) {
        std::fprintf(stderr, "DrawableLayer: renderbufferStorage() needs the GL lock\n");
        return false;
    }
    int width = pixelWidth();
    int height = pixelHeight();
    if (width <= 0 || height <= 0 || width > context.maxTextureSize() || height > context.maxTextureSize()) {
        std::fprintf(stderr, "DrawableLayer: no storage for a layer of %d x %d pixels\n", width, height);
        return false;
    }
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    if (renderbuffer == 0) {
        std::fprintf(stderr, "DrawableLayer: no renderbuffer is bound\n");
        return false;
    }
    if (!canShareStorage(context)) {
        std::fprintf(stderr, "DrawableLayer: the driver cannot share a texture with a renderbuffer (EGLImage)\n");
        return false;
    }
    // adoptContext() goes first, so that releaseStorage() does not delete the names of another
    // living context in this one, where the same numbers may belong to other objects. From here on
    // a failure leaves the layer without storage, as the old one is already gone.
    adoptContext(context);
    releaseStorage();
    return allocateSharedStorage(width, height);
}

void DrawableLayer::adoptContext(GLContext& context) {
    std::shared_ptr<GLContext> previous = context_.lock();
    if (previous && previous.get() != &context) {
        // Those names belong to the other context, which is not current here;
        // they are freed with it.
        texture_ = 0;
        readFramebuffer_ = 0;
        image_ = nullptr;
        if (blitter_) {
            blitter_->abandon();
        }
        blitter_.reset();
    }
    context_ = context.weak_from_this();
    display_ = context.eglDisplay();
    eglContext_ = context.eglContext();
}

bool DrawableLayer::allocateSharedStorage(int width, int height) {
    GLuint texture = makeStorageTexture(width, height);
    const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
    // A texture name means something only within its context, so the context is passed along with
    // it; the attributes pick mipmap level 0, the one level the texture has.
    EGLImageKHR image = imageFunctions().createImage(EGLDisplay(display_), EGLContext(eglContext_),
                                                     EGL_GL_TEXTURE_2D_KHR,
                                                     EGLClientBuffer(std::uintptr_t(texture)), attributes);
    if (image == EGL_NO_IMAGE_KHR) {
        std::fprintf(stderr, "DrawableLayer: cannot make an EGLImage of the storage (EGL error 0x%x)\n", eglGetError());
        glDeleteTextures(1, &texture);
        return false;
    }
    // Drops errors left by earlier calls, which the check below would otherwise take for a refusal
    // of the image.
    while (glGetError() != GL_NO_ERROR) {
    }
    imageFunctions().renderbufferStorage(GL_RENDERBUFFER, image);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::fprintf(stderr, "DrawableLayer: the renderbuffer refuses the shared storage (GL error 0x%x)\n", error);
        imageFunctions().destroyImage(EGLDisplay(display_), image);
        glDeleteTextures(1, &texture);
        return false;
    }
    // The members are set only once everything has succeeded; until then texture_ is 0 and
    // presentRenderbuffer() answers false.
    texture_ = texture;
    image_ = image;
    storageWidth_ = width;
    storageHeight_ = height;
    return true;
}

// The renderbuffer keeps its own reference to the image, so it stays valid.
void DrawableLayer::releaseStorage() {
    // Needs the context that owns these names to be current. Each name is cleared once deleted, so
    // a repeated call finds nothing to do.
    if (readFramebuffer_) {
        glDeleteFramebuffers(1, &readFramebuffer_);
        readFramebuffer_ = 0;
    }
    if (image_) {
        imageFunctions().destroyImage(EGLDisplay(display_), EGLImageKHR(image_));
        image_ = nullptr;
    }
    if (texture_) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
    storageWidth_ = 0;
    storageHeight_ = 0;
}

bool DrawableLayer::presentRenderbuffer() {
    std::shared_ptr<GLContext> context = context_.lock();
    if (!context || texture_ == 0) {
        return false;
    }
    if (context->lockDepth() == 0) {
        std::fprintf(stderr, "DrawableLayer: presentRenderbuffer() needs the GL lock\n");
        return false;
    }
    if (context->backend() == GLContext::Backend::Headless) {
        return readBack();
    }
    return drawToWindow(*context);
}

bool DrawableLayer::readBack() {
    FramebufferScope scope;
    // Made on the first read and kept until releaseStorage(), since its attachment is tied to this
    // texture_.
    if (!readFramebuffer_) {
        glGenFramebuffers(1, &readFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "DrawableLayer: the storage cannot be read back\n");
        return false;
    }
    // Four bytes a pixel make every row a multiple of 4, so the pack alignment of 4 adds no
    // padding: 3 pixels take 12 bytes.
    const std::size_t rowBytes = std::size_t(storageWidth_) * 4;
    bottomUp_.resize(rowBytes * std::size_t(storageHeight_));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, storageWidth_, storageHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp_.data());

    lastPresented_.width = storageWidth_;
    lastPresented_.height = storageHeight_;
    lastPresented_.rgba.resize(bottomUp_.size());
    // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3, row
    // 0 comes from row 2 and row 2 from row 0.
    for (int row = 0; row < storageHeight_; ++row) {
        std::memcpy(lastPresented_.rgba.data() + std::size_t(row) * rowBytes,
                    bottomUp_.data() + std::size_t(storageHeight_ - 1 - row) * rowBytes, rowBytes);
    }
    return true;
}

bool DrawableLayer::drawToWindow(GLContext& context) {
    const std::shared_ptr<Window>& window = context.window();
    if (!window) {
        return false;
    }
    {
        // The inner block ends before the swap, so the caller's framebuffer and viewport are back
        // by then, and also when the draw fails.
        FramebufferScope scope;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window->pixelWidth(), window->pixelHeight());
        if (!blitter_) {
            blitter_ = std::make_unique<TextureBlitter>();
        }
        if (!blitter_->draw(texture_)) {
            return false;
        }
        if (overlayHook_) {
            overlayHook_();
        }
    }
    return context.swapBuffers();
}

} // namespace platform
