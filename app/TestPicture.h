#pragma once

namespace platform { class DrawableLayer; class GLContext; }

// What the window shows until the scenes exist: colour bars drawn into the
// on-screen framebuffer whose storage comes from the drawable layer.
class TestPicture {
public:
    TestPicture(platform::GLContext& context, platform::DrawableLayer& layer);
    ~TestPicture();
    TestPicture(const TestPicture&) = delete;
    TestPicture& operator=(const TestPicture&) = delete;

    // One frame: resizes the framebuffer to the layer when needed, draws and presents.
    // Answers false when nothing could be drawn (no pixels, no storage).
    bool drawFrame(int frameNumber);

private:
    bool prepareFramebuffer();
    void deleteFramebuffer();

    platform::GLContext& context_;
    platform::DrawableLayer& layer_;
    unsigned framebuffer_ = 0;
    unsigned colorRenderbuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};
