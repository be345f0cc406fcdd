#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GLContext;
class TextureBlitter;

// An RGBA picture, top row first (as it appears on screen).
struct PresentedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The four bytes of the pixel at (x, y), y counted from the top.
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

// The drawable behind the GL view: it gives the view's colour renderbuffer its
// storage and shows what was drawn into it.
//
// The storage is a GL texture shared with the renderbuffer through an EGLImage,
// so the same pixels can be sampled to reach the screen (GLES 2.0 can neither
// sample a renderbuffer nor blit). Every call needs the GL lock.
class DrawableLayer {
public:
    DrawableLayer();
    ~DrawableLayer();
    DrawableLayer(const DrawableLayer&) = delete;
    DrawableLayer& operator=(const DrawableLayer&) = delete;

    // Bounds in points.
    float boundsWidth() const { return boundsWidth_; }
    float boundsHeight() const { return boundsHeight_; }
    void setBounds(float width, float height) { boundsWidth_ = width; boundsHeight_ = height; }
    float contentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale; }
    // bounds × contentScale, truncated.
    int pixelWidth() const;
    int pixelHeight() const;

    // Allocates RGBA8 storage of the layer's pixel size for the currently bound
    // GL_RENDERBUFFER, replacing any storage given before. False when the
    // layer has no pixels or the driver cannot share the storage.
    bool renderbufferStorage(GLContext& context);
    // Shows the last storage's content. Headless: keeps a copy for lastPresentedImage().
    // Window: draws it over the whole window, then the overlay, then swaps.
    bool presentRenderbuffer();

    // Drawn on the window after the layer, before the swap (the user interface).
    void setOverlayHook(std::function<void()> hook) { overlayHook_ = std::move(hook); }

    // The texture that shares the storage; 0 before renderbufferStorage().
    unsigned texture() const { return texture_; }
    int storageWidth() const { return storageWidth_; }
    int storageHeight() const { return storageHeight_; }

    // Headless: what the last present showed; empty before the first. Presents
    // replace it, so read it under the GL lock when passes run on another thread.
    const PresentedImage& lastPresentedImage() const { return lastPresented_; }

private:
    void adoptContext(GLContext& context);
    bool allocateSharedStorage(int width, int height);
    void releaseStorage();
    bool readBack();
    bool drawToWindow(GLContext& context);

    float boundsWidth_ = 0;
    float boundsHeight_ = 0;
    float contentScale_ = 1;
    std::weak_ptr<GLContext> context_;
    void* display_ = nullptr;    // EGLDisplay of context_
    void* eglContext_ = nullptr; // EGLContext of context_
    std::unique_ptr<TextureBlitter> blitter_;
    unsigned texture_ = 0;
    unsigned readFramebuffer_ = 0;
    void* image_ = nullptr; // EGLImageKHR
    int storageWidth_ = 0;
    int storageHeight_ = 0;
    std::function<void()> overlayHook_;
    PresentedImage lastPresented_;
    // The rows as GL reads them, bottom first; kept, as every frame presented needs one of this size.
    std::vector<std::uint8_t> bottomUp_;
};

} // namespace platform
