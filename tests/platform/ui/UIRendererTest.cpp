#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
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

TEST_F(UIRendererTest, DrawsPicturesAndTextAndReleasesUnusedTextures) {
    platform::Image pixels = platform::Image::blank(2, 2);
    for (int i = 0; i < 4; ++i) {
        std::uint8_t* p = pixels.pixel(i % 2, i / 2);
        p[0] = i == 0 ? 255 : 0;  // top-left red, the rest blue
        p[2] = i == 0 ? 0 : 255;
        p[3] = 255;
    }
    auto picture = std::make_shared<platform::ImageView>(Rect::make(0, 0, 16, 16), platform::UIImage::withImage(pixels));
    root->addSubview(picture);
    auto label = std::make_shared<platform::Label>(Rect::make(0, 16, 32, 16), "W");
    label->setTextColor(Color::white());
    label->setFontSize(14);
    root->addSubview(label);
    drawTree();
    EXPECT_GT(topDown(4, 4).r, 200);
    EXPECT_GT(topDown(28, 28).b, 200);
    EXPECT_EQ(renderer->textureCount(), 1u);
    // Some of the glyph's pixels are lit in the lower half.
    int lit = 0;
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 64; ++x) lit += topDown(x, y).r > 128;
    EXPECT_GT(lit, 10);

    picture->removeFromSuperview();
    picture.reset();
    drawTree();  // no snapshot holds the picture any more
    EXPECT_EQ(renderer->textureCount(), 0u);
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
