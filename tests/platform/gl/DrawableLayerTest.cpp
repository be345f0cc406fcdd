/*
 * Checks the layer that supplies storage for an on-screen renderbuffer and keeps a copy of what
 * was presented. The tests follow the order the layer needs: set bounds and scale, bind a
 * renderbuffer, ask for storage, attach it to the framebuffer, draw, then present. Results are
 * read from the presented image, from GL's own state, or by sampling the layer's texture. All of
 * this works on the bindings of the current GL context, so the order in which framebuffers are
 * created matters.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "tests/support/HeadlessGL.h"

using platform::DrawableLayer;

namespace {

// The on-screen framebuffer as the GL view makes it: a renderbuffer whose
// storage comes from the layer, attached to a framebuffer.
class LayerFramebuffer {
public:
    // Leaves both objects bound, because renderbufferStorage works on the bound renderbuffer and
    // attach on the bound framebuffer. Constructing a second one therefore redirects both.
    LayerFramebuffer() {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &renderbuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    }
    // Deleting a bound object sets its binding back to 0, so the context must still be current
    // here.
    ~LayerFramebuffer() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &renderbuffer_);
    }
    // Called after the layer has given the renderbuffer its storage; without storage the
    // framebuffer would not be complete.
    void attach() const {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
    }
    GLuint framebuffer() const { return framebuffer_; }

private:
    GLuint framebuffer_ = 0;
    GLuint renderbuffer_ = 0;
};

// Asks about the renderbuffer bound at the moment, not a particular one.
GLint renderbufferParameter(GLenum name) {
    GLint value = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
    return value;
}

// Red in the bottom-left quarter (GL coordinates), blue elsewhere.
void drawQuarterPattern(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear ignores the viewport but obeys the scissor box, so the second clear paints red over
    // the lower-left quarter alone. The test is switched off again so that later clears cover the
    // whole surface.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width / 2, height / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Rows count from the top here, the reverse of GL's window coordinates, and the four bytes must
// match exactly.
void expectImagePixel(const platform::PresentedImage& image, int x, int yFromTop, Rgba expected) {
    const std::uint8_t* p = image.pixel(x, yFromTop);
    bool same = p[0] == expected.r && p[1] == expected.g && p[2] == expected.b && p[3] == expected.a;
    EXPECT_TRUE(same) << "image pixel (" << x << ", " << yFromTop << " from the top) is (" << int(p[0]) << ", "
                      << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << ")";
}

} // namespace

class DrawableLayerTest : public HeadlessGLTest {};

// Bounds and scale as given to the layer, with the whole pixel size they should lead to.
struct LayerSizeCase {
    float width, height, scale;
    int pixelWidth, pixelHeight;
};

class DrawableLayerSizeTest : public HeadlessGLTest, public ::testing::WithParamInterface<LayerSizeCase> {};

TEST_P(DrawableLayerSizeTest, StorageHasTheLayersPixelSize) {
    const LayerSizeCase& c = GetParam();
    DrawableLayer layer;
    layer.setBounds(c.width, c.height);
    layer.setContentScale(c.scale);
    EXPECT_EQ(layer.pixelWidth(), c.pixelWidth);
    EXPECT_EQ(layer.pixelHeight(), c.pixelHeight);

    LayerFramebuffer framebuffer;
    // Stops the test on failure, since the size queries below would say nothing about a
    // renderbuffer without storage.
    ASSERT_TRUE(layer.renderbufferStorage(context()));
    EXPECT_EQ(renderbufferParameter(GL_RENDERBUFFER_WIDTH), c.pixelWidth);
    EXPECT_EQ(renderbufferParameter(GL_RENDERBUFFER_HEIGHT), c.pixelHeight);
    EXPECT_EQ(layer.storageWidth(), c.pixelWidth);
    EXPECT_EQ(layer.storageHeight(), c.pixelHeight);
    framebuffer.attach();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
}

// Products that are not whole lose their fraction: 100.7 * 1.5 = 151.05 gives 151, 50.9 * 1.5 =
// 76.35 gives 76, and 33.3 * 1 gives 33.
INSTANTIATE_TEST_SUITE_P(Cases, DrawableLayerSizeTest,
                         ::testing::Values(LayerSizeCase{375, 667, 2, 750, 1334},
                                           LayerSizeCase{667, 375, 2, 1334, 750},
                                           LayerSizeCase{100.7f, 50.9f, 1.5f, 151, 76},
                                           LayerSizeCase{33.3f, 10, 1, 33, 10}));

TEST_F(DrawableLayerTest, RefusesStorageWithoutPixelsOrRenderbuffer) {
    DrawableLayer layer;
    layer.setBounds(0.4f, 10);
    LayerFramebuffer framebuffer;
    EXPECT_FALSE(layer.renderbufferStorage(context())) << "a layer less than a pixel wide";

    // The bounds are valid now, which leaves the missing renderbuffer as the reason for the
    // refusal.
    layer.setBounds(10, 10);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_FALSE(layer.renderbufferStorage(context())) << "no renderbuffer bound";
    EXPECT_EQ(layer.texture(), 0u);
    EXPECT_FALSE(layer.presentRenderbuffer()) << "nothing to present";
    EXPECT_TRUE(layer.lastPresentedImage().isEmpty());
}

TEST_F(DrawableLayerTest, PresentKeepsTheImageTopRowFirst) {
    DrawableLayer layer;
    layer.setBounds(4, 3);
    layer.setContentScale(2);
    LayerFramebuffer framebuffer;
    ASSERT_TRUE(layer.renderbufferStorage(context()));
    framebuffer.attach();
    drawQuarterPattern(8, 6);
    // An odd viewport, set after drawing, that present must put back; the checks at the end look
    // for its 1 and 4.
    glViewport(1, 2, 3, 4);

    ASSERT_TRUE(layer.presentRenderbuffer());

    const platform::PresentedImage& image = layer.lastPresentedImage();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 6);
    ASSERT_EQ(image.rgba.size(), 8u * 6u * 4u);
    // The red box is 4 by 3 pixels, GL rows 0 to 2, which are rows 3 to 5 from the top. An image
    // left upside down would swap the first two results.
    expectImagePixel(image, 0, 5, {255, 0, 0, 255}); // bottom left
    expectImagePixel(image, 0, 0, {0, 0, 255, 255}); // top left
    expectImagePixel(image, 7, 5, {0, 0, 255, 255}); // bottom right

    GLint bound = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(GLuint(bound), framebuffer.framebuffer()) << "present must leave the pass's framebuffer bound";
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[3], 4);
}

// The window path samples the layer's texture; it must hold what was drawn
// into the renderbuffer.
TEST_F(DrawableLayerTest, TextureSharesTheRenderbuffersPixels) {
    DrawableLayer layer;
    layer.setBounds(8, 8);
    {
        LayerFramebuffer framebuffer;
        ASSERT_TRUE(layer.renderbufferStorage(context()));
        framebuffer.attach();
        drawQuarterPattern(8, 8);
    }
    // The layer's framebuffer and renderbuffer are deleted by now, so the pixels sampled below
    // must live on in the texture.
    RenderTarget target(8, 8);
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
    glBindTexture(GL_TEXTURE_2D, layer.texture());
    drawFullScreenQuad(program);
    // Red covers 0 to 3 in both directions, so (1, 1) lies inside it and (6, 6) in the blue.
    expectPixelNear(1, 1, {255, 0, 0, 255}, 1);
    expectPixelNear(6, 6, {0, 0, 255, 255}, 1);
    glDeleteProgram(program);
}

TEST_F(DrawableLayerTest, NewStorageFollowsASizeChange) {
    DrawableLayer layer;
    layer.setBounds(6, 4);
    LayerFramebuffer first;
    ASSERT_TRUE(layer.renderbufferStorage(context()));
    first.attach();
    ASSERT_TRUE(layer.presentRenderbuffer());
    ASSERT_EQ(layer.lastPresentedImage().width, 6);

    // 6 by 4 and 4 by 6 hold the same 24 pixels, so storage reused by its amount alone would show
    // the wrong shape.
    layer.setBounds(4, 6);
    // Binds a new renderbuffer, so the next storage request goes to this one although first still
    // exists.
    LayerFramebuffer second;
    ASSERT_TRUE(layer.renderbufferStorage(context()));
    second.attach();
    glViewport(0, 0, 4, 6);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(layer.presentRenderbuffer());

    const platform::PresentedImage& image = layer.lastPresentedImage();
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 6);
    // The last pixel of the new image; row 5 did not exist in the old one, which had four rows.
    expectImagePixel(image, 3, 5, {0, 255, 0, 255});
}
