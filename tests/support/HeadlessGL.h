#pragma once

// Rendering tests on the process's one headless GL context.
//
//   class MyShaderTest : public HeadlessGLTest {};
//   TEST_F(MyShaderTest, DrawsRed) {
//       RenderTarget target(8, 8);          // FBO + RGBA texture, bound, viewport set
//       GLuint program = compileProgram(vertexSource, fragmentSource);
//       drawFullScreenQuad(program);         // attributes "position" (vec2) and "tcoord" (vec2)
//       expectPixelNear(4, 4, {255, 0, 0, 255}, 2);
//   }
//
// The context is made once per process and shared by every test; the GL lock
// is held from SetUp to TearDown, so tests call GL directly. Pixel
// coordinates are GL's: (0, 0) is the bottom-left pixel of the bound framebuffer.
// TearDown fails the test when it leaves a GL error pending.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gl/GLLock.h"

namespace platform {
class GLContext;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A framebuffer with an RGBA8 colour texture, and a 16-bit depth buffer when asked. Made bound,
// with the viewport covering it.
class RenderTarget {
public:
    RenderTarget(int width, int height, bool depth = false);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void bind() const; // also sets the viewport
    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // All its pixels, RGBA, bottom row first.
    std::vector<std::uint8_t> readPixels() const;

private:
    int width_, height_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0;
};

class HeadlessGLTest : public ::testing::Test {
public:
    // The shared headless context (made on first use; nullptr when EGL offers none).
    static const std::shared_ptr<platform::GLContext>& sharedContext();
    // RGBA bytes of a rectangle of the bound framebuffer, bottom row first.
    static std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);

protected:
    void SetUp() override;
    void TearDown() override;

    platform::GLContext& context() { return *sharedContext(); }

    static Rgba pixelAt(int x, int y);
    // Each channel of the bound framebuffer's pixel within tolerance of expected.
    static void expectPixelNear(int x, int y, Rgba expected, int tolerance);

    // A linked program, or 0 with the info log as a test failure.
    static GLuint compileProgram(const char* vertexSource, const char* fragmentSource);
    // Triangle strip over the viewport: "position" from (-1,-1) to (1,1), "tcoord" from (0,0) to (1,1).
    static void drawFullScreenQuad(GLuint program);
    // An RGBA8 texture, linear and clamped; rgba is bottom row first (empty leaves it undefined).
    static GLuint createTexture(int width, int height, const std::vector<std::uint8_t>& rgba = {});
    // width × height pixels all of one colour, for createTexture.
    static std::vector<std::uint8_t> solidPixels(int width, int height, Rgba colour);

private:
    std::optional<platform::GLLock> lock_;
};
