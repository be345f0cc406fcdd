#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <numbers>

#include "platform/media/TextRasterizer.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UISnapshot.h"
#include "platform/ui/View.h"
#include "tests/support/HeadlessGL.h"

using platform::AffineTransform;
using platform::Color;
using platform::Rect;
using platform::UIRenderer;
using platform::View;

namespace {

// Pixels are checked in GL's rows (bottom first); the interface's y runs down from the top.
class UIRendererTest : public HeadlessGLTest {
protected:
    static constexpr int size = 64;

    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (!sharedContext()) GTEST_SKIP() << "no headless GL context";
        target = std::make_unique<RenderTarget>(size, size);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer = std::make_shared<UIRenderer>(sharedContext());
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
        HeadlessGLTest::TearDown();
    }

    // A 32 × 32 point tree drawn into the 64 × 64 target (two pixels a point).
    void drawTree() {
        auto snapshot = platform::UISnapshot::capture(*root);
        ASSERT_TRUE(renderer->draw(*snapshot, size, size));
    }
    Rgba topDown(int x, int y) { return pixelAt(x, size - 1 - y); }

    std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 32, 32));
    std::unique_ptr<RenderTarget> target;
    std::shared_ptr<UIRenderer> renderer;
};

} // namespace

TEST_F(UIRendererTest, FillsRectanglesWithAlphaAndScale) {
    auto red = std::make_shared<View>(Rect::make(0, 0, 16, 16));
    red->setBackgroundColor(Color::rgba(1, 0, 0));
    root->addSubview(red);
    auto faint = std::make_shared<View>(Rect::make(16, 16, 16, 16));
    faint->setBackgroundColor(Color::rgba(0, 1, 0));
    faint->setAlpha(0.5f);
    root->addSubview(faint);
    drawTree();

    expectPixelNear(5, size - 1 - 5, {255, 0, 0, 255}, 2);   // top-left quarter in pixels 0..31
    expectPixelNear(40, size - 1 - 5, {0, 0, 0, 255}, 2);    // top-right stays clear
    expectPixelNear(50, size - 1 - 50, {0, 128, 0, 255}, 3); // half green over black
    EXPECT_EQ(topDown(31, 5).r, 255);
    EXPECT_EQ(topDown(32, 5).r, 0);
}

TEST_F(UIRendererTest, TransformsCarryShapesAndClippingCutsThem) {
    // A 20 × 4 bar turned a quarter about its centre (16, 16): it stands at x 14..18, y 6..26.
    auto bar = std::make_shared<View>(Rect::make(6, 14, 20, 4));
    bar->setBackgroundColor(Color::white());
    bar->setTransform(AffineTransform::makeRotation(float(std::numbers::pi / 2)));
    root->addSubview(bar);
    drawTree();
    EXPECT_GT(topDown(32, 16).r, 250);  // (16, 8) in points: inside the turned bar
    EXPECT_LT(topDown(16, 32).r, 5);    // (8, 16): where the bar was before turning

    glClear(GL_COLOR_BUFFER_BIT);
    bar->removeFromSuperview();
    auto clipper = std::make_shared<View>(Rect::make(8, 8, 8, 8));
    clipper->setClipsToBounds(true);
    root->addSubview(clipper);
    auto big = std::make_shared<View>(Rect::make(-8, -8, 32, 32));
    big->setBackgroundColor(Color::rgba(0, 0, 1));
    clipper->addSubview(big);
    drawTree();
    EXPECT_GT(topDown(20, 20).b, 250);  // inside the clip
    EXPECT_LT(topDown(10, 10).b, 5);    // the child reaches here, the clip does not
}

TEST_F(UIRendererTest, DrawsPicturesAndReleasesUnusedTextures) {
    platform::Image pixels = platform::Image::blank(2, 2);
    for (int i = 0; i < 4; ++i) {
        std::uint8_t* p = pixels.pixel(i % 2, i / 2);
        p[0] = i == 0 ? 255 : 0;  // top-left red, the rest blue
        p[2] = i == 0 ? 0 : 255;
        p[3] = 255;
    }
    auto picture = std::make_shared<platform::ImageView>(Rect::make(0, 0, 16, 16), platform::UIImage::withImage(pixels));
    root->addSubview(picture);
    drawTree();
    EXPECT_GT(topDown(4, 4).r, 200);
    EXPECT_GT(topDown(28, 28).b, 200);
    EXPECT_EQ(renderer->textureCount(), 1u);

    picture->removeFromSuperview();
    picture.reset();
    drawTree();  // no snapshot holds the picture any more
    EXPECT_EQ(renderer->textureCount(), 0u);
}

// Opaque fills are cleared rather than drawn as quads: the cleared pixels must be the ones the
// quad covers, at fractional edges and under a clip, and what is around them must stay as it was.
// A white picture tinted with the same colour goes through the quad path, for comparison.
TEST_F(UIRendererTest, OpaqueFillsCoverTheSamePixelsAsTheirQuads) {
    struct Case {
        const char* name;
        Rect frame;     // points; two pixels a point
        Rect clipper;   // the clipping parent's frame (the whole root when it does not cut)
    };
    const Case cases[] = {
        {"whole points", Rect::make(4, 4, 10, 6), Rect::make(0, 0, 32, 32)},
        {"quarter points", Rect::make(3.25f, 5.75f, 9.5f, 7.25f), Rect::make(0, 0, 32, 32)},
        {"cut by a clip", Rect::make(2.3f, 2.8f, 20, 20), Rect::make(5.6f, 7.1f, 9.3f, 6.6f)},
        {"beyond the display", Rect::make(-5, 20.4f, 50, 30), Rect::make(0, 0, 32, 32)},
    };
    const Color colour = Color::rgba(0.2f, 0.6f, 0.9f);
    platform::Image white = platform::Image::blank(1, 1);
    white.pixels = {255, 255, 255, 255};
    const auto whitePicture = platform::UIImage::withImage(white);
    for (const Case& c : cases) {
        auto drawOne = [&](bool asFill) {
            root = std::make_shared<View>(Rect::make(0, 0, 32, 32));
            auto backdrop = std::make_shared<platform::ImageView>(Rect::make(0, 0, 32, 32), whitePicture);
            backdrop->setTintColor(Color::rgba(1, 0, 0, 0.5f));  // blended, so the fill has a picture under it
            root->addSubview(backdrop);
            auto clipper = std::make_shared<View>(c.clipper);
            clipper->setClipsToBounds(true);
            root->addSubview(clipper);
            const Rect inClipper = Rect::make(c.frame.minX() - c.clipper.minX(), c.frame.minY() - c.clipper.minY(),
                                              c.frame.width(), c.frame.height());
            std::shared_ptr<View> shape;
            if (asFill) {
                shape = std::make_shared<View>(inClipper);
                shape->setBackgroundColor(colour);
            } else {
                auto tinted = std::make_shared<platform::ImageView>(inClipper, whitePicture);
                tinted->setContentMode(platform::ContentMode::ScaleToFill);
                tinted->setTintColor(colour);
                shape = tinted;
            }
            clipper->addSubview(shape);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            drawTree();
            return target->readPixels();
        };
        const auto quad = drawOne(false);
        const auto fill = drawOne(true);
        int differing = 0, covered = 0;
        for (std::size_t i = 0; i < quad.size(); i += 4) {
            const bool same = std::abs(int(quad[i]) - int(fill[i])) <= 1 && std::abs(int(quad[i + 1]) - int(fill[i + 1])) <= 1 &&
                              std::abs(int(quad[i + 2]) - int(fill[i + 2])) <= 1 && quad[i + 3] == fill[i + 3];
            differing += same ? 0 : 1;
            covered += std::abs(int(fill[i + 2]) - 229) <= 1 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(covered, 0) << c.name;
    }
}

// Opaque pictures are drawn without blending; one with any translucent pixel, or tinted
// translucent, still shows what is under it.
TEST_F(UIRendererTest, OnlyOpaquePicturesReplaceWhatIsUnderThem) {
    auto pictureOf = [](std::uint8_t alpha) {
        platform::Image pixels = platform::Image::blank(2, 1);
        pixels.pixels = {0, 0, 255, 255, 0, 0, 255, alpha};
        return platform::UIImage::withImage(pixels);
    };
    auto red = std::make_shared<View>(Rect::make(0, 0, 32, 32));
    red->setBackgroundColor(Color::rgba(1, 0, 0));
    root->addSubview(red);
    auto opaque = std::make_shared<platform::ImageView>(Rect::make(0, 0, 16, 8), pictureOf(255));
    auto translucent = std::make_shared<platform::ImageView>(Rect::make(0, 8, 16, 8), pictureOf(128));
    auto tinted = std::make_shared<platform::ImageView>(Rect::make(0, 16, 16, 8), pictureOf(255));
    tinted->setTintColor(Color::white().withAlpha(0.5f));
    for (const auto& view : {opaque, translucent, tinted}) root->addSubview(view);
    drawTree();
    expectPixelNear(4, size - 1 - 8, {0, 0, 255, 255}, 1);      // opaque, left half
    expectPixelNear(28, size - 1 - 8, {0, 0, 255, 255}, 1);     // opaque, right half
    expectPixelNear(4, size - 1 - 24, {0, 0, 255, 255}, 1);     // the translucent picture's opaque pixel
    expectPixelNear(28, size - 1 - 24, {128, 0, 128, 255}, 3);  // its translucent pixel over red
    expectPixelNear(16, size - 1 - 40, {128, 0, 128, 255}, 3);  // tinted half over red
}

// The ink of a rendered line, cut to its bounding box: the coverage (0..255) of each pixel.
struct Ink {
    int width = 0, height = 0;
    std::vector<int> coverage;
    int at(int x, int y) const { return coverage[std::size_t(y) * width + x]; }
};

// `value(x, y)` for a `width` × `height` area with y running down.
template <class Value>
Ink inkOf(int width, int height, Value value) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (value(x, y) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    Ink ink;
    if (right < 0) return ink;
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) ink.coverage.push_back(value(x, y));
    return ink;
}

// Large text is as sharp as the font at that pixel size: the screen shows the very coverage the
// rasteriser draws at the label's size times the two pixels a point, not a smaller size scaled up.
TEST_F(UIRendererTest, TextIsDrawnAtThePixelSizeItIsShownAt) {
    constexpr int width = 256, height = 128;
    constexpr float fontSize = 45;
    RenderTarget big(width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    auto wide = std::make_shared<View>(Rect::make(0, 0, width / 2, height / 2));
    auto label = std::make_shared<platform::Label>(Rect::make(3.3f, 0, 120, 64), "Hg4");
    label->setTextColor(Color::white());
    label->setFontSize(fontSize);
    wide->addSubview(label);
    ASSERT_TRUE(renderer->draw(*platform::UISnapshot::capture(*wide), width, height));
    const std::vector<std::uint8_t> shown = big.readPixels();
    const Ink drawn = inkOf(width, height, [&](int x, int y) { return int(shown[(std::size_t(height - 1 - y) * width + x) * 4]); });

    auto& text = platform::TextRasterizer::shared();
    const std::string_view font = platform::TextLayout::fontFor("");
    std::vector<std::uint8_t> reference(std::size_t(width) * height, 0);
    text.draw("Hg4", font, 2 * fontSize, reference.data(), width, height, width, 8, 8);
    const Ink expected = inkOf(width, height, [&](int x, int y) { return int(reference[std::size_t(y) * width + x]); });

    ASSERT_GT(expected.width, 0);
    ASSERT_EQ(drawn.width, expected.width);
    ASSERT_EQ(drawn.height, expected.height);
    int worst = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) worst = std::max(worst, std::abs(drawn.at(x, y) - expected.at(x, y)));
    EXPECT_LE(worst, 3);
    EXPECT_EQ(renderer->textTextureCount(), 1u);

    label->removeFromSuperview();
    for (int frame = 0; frame <= 121; ++frame) renderer->draw(*platform::UISnapshot::capture(*wide), width, height);
    EXPECT_EQ(renderer->textTextureCount(), 0u) << "a line no longer drawn gives its texture back";
}

// The render pass after the overlay relies on its arrays being off (constant attributes).
TEST_F(UIRendererTest, LeavesTheAttributeArraysAsItFoundThem) {
    auto fill = std::make_shared<View>(Rect::make(0, 0, 16, 16));
    fill->setBackgroundColor(Color::white());
    root->addSubview(fill);
    auto enabled = [] {
        GLint count = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
        std::vector<bool> on;
        for (GLint i = 0; i < count; ++i) {
            GLint value = GL_FALSE;
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
            on.push_back(value == GL_TRUE);
        }
        return on;
    };
    const std::vector<bool> none = enabled();
    drawTree();
    EXPECT_EQ(enabled(), none);

    glEnableVertexAttribArray(1);
    std::vector<bool> oneOn = none;
    oneOn[1] = true;
    drawTree();
    EXPECT_EQ(enabled(), oneOn);
    glDisableVertexAttribArray(1);
}

// A solid fill is a clear: the caller's clear colour, scissor and blending come back.
TEST_F(UIRendererTest, LeavesTheClearColourScissorAndBlendingAsItFoundThem) {
    auto fill = std::make_shared<View>(Rect::make(4, 4, 8, 8));
    fill->setBackgroundColor(Color::rgba(0, 1, 0));
    root->addSubview(fill);
    platform::Image black = platform::Image::blank(1, 1);
    black.pixels = {0, 0, 0, 255};  // opaque: drawn with blending off
    auto picture = std::make_shared<platform::ImageView>(Rect::make(16, 16, 8, 8), platform::UIImage::withImage(black));
    root->addSubview(picture);
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    glScissor(1, 2, 3, 4);
    glDisable(GL_BLEND);
    drawTree();
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[1], 0.5f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[3], 4);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    expectPixelNear(16, size - 1 - 16, {0, 255, 0, 255}, 1);
}

TEST_F(UIRendererTest, SubmittedSnapshotIsTheOneDrawnLatest) {
    auto fill = std::make_shared<View>(Rect::make(0, 0, 32, 32));
    fill->setBackgroundColor(Color::white());
    root->addSubview(fill);
    renderer->submit(platform::UISnapshot::capture(*root));
    fill->setBackgroundColor(Color::rgba(0, 1, 0));  // not captured
    ASSERT_TRUE(renderer->drawLatest());
    expectPixelNear(32, 32, {255, 255, 255, 255}, 2);
}
