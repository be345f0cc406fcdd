/*
 * Checks how the backend of a GL context is chosen and what a headless context can do once it
 * exists. The choice is driven by a table: each row sets three environment variables and compares
 * the resolved backend with the expected one. The remaining tests take a ready context from
 * HeadlessGLTest and look at its description, its extension lookup and two complete draws. A draw
 * goes from render target to compiled program to full-screen quad, and then compares corner pixels
 * whose colours can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/gl/GLContext.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/HeadlessGL.h"

using platform::GLContext;

struct BackendCase {
    const char* headless;
    const char* display;
    const char* waylandDisplay;
    GLContext::Backend requested;
    GLContext::Backend expected;
};

class GLContextBackendTest : public ::testing::TestWithParam<BackendCase> {};

TEST_P(GLContextBackendTest, ResolvesAutoFromTheEnvironment) {
    const BackendCase& c = GetParam();
    // The scopes are named locals so that they last until the test body ends; an unnamed temporary
    // would be destroyed before resolve() is called.
    EnvironmentScope headless("VANTOR_HEADLESS", c.headless);
    EnvironmentScope display("DISPLAY", c.display);
    EnvironmentScope wayland("WAYLAND_DISPLAY", c.waylandDisplay);
    EXPECT_EQ(GLContext::resolve(c.requested), c.expected);
}

using B = GLContext::Backend;
// With Auto, "1" in VANTOR_HEADLESS wins over a display, while "0" does not: {"0", ":0"} must give
// Window. An empty DISPLAY counts as no display. The last two rows ask for a backend by name in an
// environment that points to the other one, and the request must stand.
INSTANTIATE_TEST_SUITE_P(Cases, GLContextBackendTest,
                         ::testing::Values(BackendCase{"1", ":0", nullptr, B::Auto, B::Headless},
                                           BackendCase{nullptr, nullptr, nullptr, B::Auto, B::Headless},
                                           BackendCase{nullptr, "", nullptr, B::Auto, B::Headless},
                                           BackendCase{"0", ":0", nullptr, B::Auto, B::Window},
                                           BackendCase{nullptr, nullptr, "wayland-0", B::Auto, B::Window},
                                           BackendCase{"1", ":0", nullptr, B::Window, B::Window},
                                           BackendCase{nullptr, ":0", nullptr, B::Headless, B::Headless}));

class GLContextTest : public HeadlessGLTest {};

TEST_F(GLContextTest, DescribesAnES2CapableContext) {
    EXPECT_EQ(context().backend(), GLContext::Backend::Headless);
    EXPECT_EQ(context().window(), nullptr);
    EXPECT_FALSE(context().vendor().empty());
    EXPECT_FALSE(context().renderer().empty());
    // rfind() with position 0 can match only at index 0, so this is a test for a prefix; any other
    // text gives npos, which is not 0.
    EXPECT_EQ(context().version().rfind("OpenGL ES ", 0), 0u) << context().version();
    EXPECT_EQ(context().eglVersion().rfind("1.", 0), 0u) << context().eglVersion();
    EXPECT_GE(context().maxTextureSize(), 2048);
    EXPECT_NE(context().eglDisplay(), nullptr);
    EXPECT_NE(context().eglContext(), nullptr);
}

struct ExtensionCase {
    const char* name;
    bool egl;
    bool expected;
};

class GLContextExtensionTest : public HeadlessGLTest, public ::testing::WithParamInterface<ExtensionCase> {};

// Whole names only: a prefix or an empty name must not match.
TEST_P(GLContextExtensionTest, MatchesWholeNames) {
    const ExtensionCase& c = GetParam();
    // GL and EGL keep separate extension lists, so the same name can be right for one and wrong
    // for the other: GL_OES_EGL_image is expected from GL and not from EGL.
    bool found = c.egl ? context().hasEGLExtension(c.name) : context().hasExtension(c.name);
    EXPECT_EQ(found, c.expected) << c.name;
}

// The near misses are cut from names that other rows expect to find. A plain substring search
// would accept GL_OES_EGL and OES_EGL_image, because both occur inside GL_OES_EGL_image.
INSTANTIATE_TEST_SUITE_P(Cases, GLContextExtensionTest,
                         ::testing::Values(ExtensionCase{"GL_OES_EGL_image", false, true},
                                           ExtensionCase{"GL_OES_EGL", false, false},
                                           ExtensionCase{"OES_EGL_image", false, false},
                                           ExtensionCase{"", false, false},
                                           ExtensionCase{"GL_VANTOR_no_such_thing", false, false},
                                           ExtensionCase{"EGL_KHR_gl_texture_2D_image", true, true},
                                           ExtensionCase{"EGL_KHR_gl_texture_2D", true, false},
                                           ExtensionCase{"GL_OES_EGL_image", true, false}));

TEST_F(GLContextTest, DrawsAProgramAndReadsItBack) {
    RenderTarget target(16, 8);
    GLuint program = compileProgram(R"(#version 100
attribute vec2 position;
attribute vec2 tcoord;
varying vec2 v_tcoord;
void main() { v_tcoord = tcoord; gl_Position = vec4(position, 0.0, 1.0); })",
                                    R"(#version 100
precision mediump float;
varying vec2 v_tcoord;
void main() { gl_FragColor = vec4(v_tcoord.x, v_tcoord.y, 0.25, 1.0); })");
    ASSERT_NE(program, 0u);
    drawFullScreenQuad(program);
    // Pixel centres: x = (i + 0.5) / 16, y = (j + 0.5) / 8; GL's row 0 is the bottom one.
    expectPixelNear(0, 0, {8, 16, 64, 255}, 2);
    // The last column gives 15.5 / 16 * 255 = 247.03 and the first row 0.5 / 8 * 255 = 15.94,
    // hence 247 and 16. Blue is the constant 0.25 * 255 = 63.75, rounded to 64. As the target is
    // not square, swapped axes would change these numbers by more than the tolerance.
    expectPixelNear(15, 0, {247, 16, 64, 255}, 2);
    expectPixelNear(0, 7, {8, 239, 64, 255}, 2);
    expectPixelNear(15, 7, {247, 239, 64, 255}, 2);
    glDeleteProgram(program);
}

TEST_F(GLContextTest, SamplesAnUploadedTexture) {
    std::vector<std::uint8_t> pixels = solidPixels(2, 2, {0, 0, 255, 255});
    pixels[0] = 255; // bottom-left texel becomes magenta
    GLuint texture = createTexture(2, 2, pixels);
    // These calls act on the bound texture, so they count on createTexture() leaving the new one
    // bound. Nearest filtering takes one texel for a pixel without blending, which is why the
    // comparisons below can use a tolerance of 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    RenderTarget target(4, 4);
    GLuint program = compileProgram(R"(#version 100
attribute vec2 position;
attribute vec2 tcoord;
varying vec2 v_tcoord;
void main() { v_tcoord = tcoord; gl_Position = vec4(position, 0.0, 1.0); })",
                                    R"(#version 100
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_tcoord;
void main() { gl_FragColor = texture2D(s_texture, v_tcoord); })");
    ASSERT_NE(program, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawFullScreenQuad(program);
    // Pixel 0 samples at 0.5 / 4 = 0.125, inside the first texel, which spans 0 to 0.5. Pixel 3
    // samples at 3.5 / 4 = 0.875, inside the opposite one, which stayed blue.
    expectPixelNear(0, 0, {255, 0, 255, 255}, 0);
    expectPixelNear(3, 3, {0, 0, 255, 255}, 0);
    glDeleteProgram(program);
    glDeleteTextures(1, &texture);
}
