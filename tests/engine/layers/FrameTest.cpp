/*
 * Draws the photo frames into small off-screen targets and compares single pixels with computed
 * colours. The helper prepared() takes a frame through shader creation, setup and sizing, in that
 * order, before a test draws it. Picture frames are drawn once, the texture queue is drained, and
 * the target is bound again before a second draw, which is the one whose pixels count. The band
 * tests check plain vertex arithmetic and need no GL context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/effect/EffectMods.h"
#include "engine/layers/Frame.h"
#include "engine/layers/ImageFrame.h"
#include "engine/layers/VignetteFrame.h"
#include "engine/layers/WhiteFrame.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/media/ImageCodec.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/engine/render/TextureTestSupport.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Both fixtures call this from SetUp, but the static flag lets only the first call load; later
// tests rely on the shaders that call left behind.
void loadSharedShadersOnce() {
    static bool loaded = false;
    if (!loaded) Shader::loadSharedShaders();
    loaded = true;
}

// A null arg selects setup(), anything else setupWithArg(). The same pointer comes back, so the
// call can wrap make_shared.
template <class F>
std::shared_ptr<F> prepared(std::shared_ptr<F> frame, int width, int height, const std::string* arg = nullptr) {
    frame->createShader();
    if (arg)
        frame->setupWithArg(*arg);
    else
        frame->setup();
    frame->setSize({static_cast<float>(width), static_cast<float>(height)});
    return frame;
}

class FrameTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        loadSharedShadersOnce();
    }
    void TearDown() override {
        // Enabled attribute arrays are state of the GL context, not of a frame, so they are
        // switched off here before the base class tears down, lest a draw in one test affect the
        // next.
        disableAllVertexAttribArrays();
        HeadlessGLTest::TearDown();
    }
    static void clearTo(Rgba c) {
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    TestEnvironmentScope environment;
};

// The order counts as well as the content, because frames are compared by index. A restore key
// carries the argument in brackets and the class name does not, so three different vignettes share
// one class name.
TEST_F(FrameTest, ListHoldsTheTwelveFramesByRestoreKey) {
    const auto frames = Frame::frameList();
    ASSERT_EQ(frames.size(), 12u);
    const std::pair<const char*, const char*> expected[] = {
        {"Frame", "Frame"},
        {"BlackFrame", "BlackFrame"},
        {"WhiteFrame", "WhiteFrame"},
        {"CleanFrame", "CleanFrame"},
        {"ImageFrame(frame-detailedgrunge.jpg)", "ImageFrame"},
        {"RedKeyFrame(frame-black.jpg)", "RedKeyFrame"},
        {"RedKeyFrame(frame-scrapbook.jpg)", "RedKeyFrame"},
        {"ImageFrame(frame-filmstrip.jpg)", "ImageFrame"},
        {"RedKeyFrame(frame-roundedcorner.jpg)", "RedKeyFrame"},
        {"VignetteFrame(2)", "VignetteFrame"},
        {"VignetteFrame(3)", "VignetteFrame"},
        {"VignetteFrame(4)", "VignetteFrame"},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->restoreKey(), expected[i].first) << i;
        EXPECT_EQ(frames[i]->className(), expected[i].second) << i;
    }
    // Looking up a key gives the very object in the list, not a fresh one, and a key outside the
    // list gives null even when its class exists, as with strength 9.
    EXPECT_EQ(Frame::frameByRestoreKey("Frame"), frames[0]);
    EXPECT_EQ(Frame::frameByRestoreKey("VignetteFrame(9)"), nullptr);
    auto vignette = std::dynamic_pointer_cast<VignetteFrame>(Frame::frameByRestoreKey("VignetteFrame(3)"));
    ASSERT_NE(vignette, nullptr);
    EXPECT_EQ(vignette->vignette(), 3);
    auto picture = std::dynamic_pointer_cast<ImageFrame>(frames[4]);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->texture(), nullptr);
}

TEST_F(FrameTest, NoFrameDrawsNothing) {
    RenderTarget target(8, 8);
    clearTo({40, 50, 60, 255});
    Frame::frameByRestoreKey("Frame")->draw();
    // A tolerance of 0 means that not even a rounding step from blending is allowed.
    expectPixelNear(4, 4, {40, 50, 60, 255}, 0);
    expectPixelNear(0, 0, {40, 50, 60, 255}, 0);
}

TEST_F(FrameTest, BordersAreBarsAlongTheEdges) {
    // On a 60-pixel square one effect unit is 30 pixels: 0.1 is 3 pixels, 1/15 is 2.
    const Rgba grey{100, 100, 100, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // The colours expected 0, 2 and 4 pixels in from an edge. A bar 3 pixels wide covers pixels 0
    // to 2, so pixel 4 is picture again; the clean frame's outer 2 pixels are white, which leaves
    // pixel 2 black.
    struct Case {
        const char* spec;
        Rgba at0, at2, at4;
    };
    for (Case c : {Case{"WhiteFrame", white, white, grey}, Case{"BlackFrame", black, black, grey},
                   Case{"CleanFrame", white, black, grey}}) {
        RenderTarget target(60, 60);
        clearTo(grey);
        auto frame = Frame::createFrameFromString(c.spec);
        ASSERT_NE(frame, nullptr) << c.spec;
        frame->setSize({60, 60});
        frame->draw();
        SCOPED_TRACE(c.spec);
        // The middle of each of the four edges, so that a bar missing on one side shows up. Pixel
        // 57 below is the mirror image of pixel 2, as 59 - 2.
        for (auto [x, y] : {std::pair{0, 30}, {30, 0}, {59, 30}, {30, 59}}) expectPixelNear(x, y, c.at0, 1);
        expectPixelNear(2, 30, c.at2, 1);
        expectPixelNear(57, 30, c.at2, 1);
        expectPixelNear(30, 2, c.at2, 1);
        expectPixelNear(4, 30, c.at4, 1);
        expectPixelNear(30, 30, grey, 1);
    }
}

TEST_F(FrameTest, VignetteDarkensOrLightensTheCorners) {
    // Strength 2 at a corner of a 16:9 view (about 2.04 units out): 1 - cos(0.64)^4, about 59 %.
    struct Case {
        float strength;
        Rgba base, corner;
    };
    // cos(0.64) is about 0.80 and its fourth power about 0.41, so white falls to 255 * 0.41, about
    // 105, at the corner. A negative strength adds the same share of white to black instead: 255 *
    // 0.59, about 150.
    for (Case c : {Case{2, {255, 255, 255, 255}, {105, 105, 105, 255}}, Case{-2, {0, 0, 0, 255}, {150, 150, 150, 255}}}) {
        RenderTarget target(64, 36);
        clearTo(c.base);
        auto vignette = prepared(std::make_shared<VignetteFrame>(), 64, 36);
        vignette->setVignette(c.strength);
        vignette->draw();
        // The target's alpha is blended too; the colour is what shows.
        for (auto [x, y] : {std::pair{0, 0}, {63, 35}}) EXPECT_NEAR(pixelAt(x, y).r, c.corner.r, 8) << c.strength;
        EXPECT_NEAR(pixelAt(32, 18).r, c.base.r, 4) << c.strength;
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

// Each of the six cuts writes four floats, the x and y of two vertices on opposite sides, hence 24
// per array. Here the cuts run up the y axis from -1.5 to 1.5: for k = 1, f is -0.6 and y is -0.9,
// while the texture coordinate is 0.2.
TEST(ImageFrameBands, EqualAspectGivesFiveEqualBands) {
    float positions[24], tcoords[24];
    ImageFrame::bandStrip(1, 1, 1.5f, positions, tcoords);
    for (int k = 0; k <= 5; ++k) {
        const float f = 2.0f * k / 5 - 1;
        EXPECT_NEAR(positions[4 * k + 1], f * 1.5f, 1e-6) << k;
        EXPECT_NEAR(tcoords[4 * k + 1], k / 5.0f, 1e-6) << k;
        EXPECT_FLOAT_EQ(positions[4 * k], -1);
        EXPECT_FLOAT_EQ(positions[4 * k + 2], 1);
    }
}

TEST(ImageFrameBands, OuterBandsKeepThePicturesProportions) {
    // A square picture on a 2:1 view: at full height a fifth of the picture is 0.4 wide, so the
    // two outer bands at each side are 0.4 wide and the middle one takes the rest.
    float positions[24], tcoords[24];
    // An even fifth of the 4 units of width is 0.8, and the factor 0.5 makes it 0.4, so the cuts
    // fall at -2, -1.6 and -1.2 and mirrored on the right. The texture is still cut into even
    // fifths, so only the middle band, 2.4 wide, is stretched.
    ImageFrame::bandStrip(0.5f, 2, 1, positions, tcoords);
    const float expectedX[6] = {-2, -1.6f, -1.2f, 1.2f, 1.6f, 2};
    for (int k = 0; k <= 5; ++k) {
        EXPECT_NEAR(positions[4 * k], expectedX[k], 1e-5) << k;
        EXPECT_FLOAT_EQ(positions[4 * k + 1], -1);
        EXPECT_FLOAT_EQ(positions[4 * k + 3], 1);
        EXPECT_NEAR(tcoords[4 * k], k / 5.0f, 1e-6) << k;
    }
}

class ImageFrameTest : public TextureGLTest {
protected:
    void SetUp() override {
        TextureGLTest::SetUp();
        loadSharedShadersOnce();
    }
    void TearDown() override {
        disableAllVertexAttribArrays();
        TextureGLTest::TearDown();
    }
    // The bytes are PNG whatever the name says, so the thumbnails written as .jpg below hold PNG
    // data too.
    void writePicture(const std::string& name, const platform::Image& picture) {
        testpictures::write(bundle() / name, *platform::ImageCodec::encodePng(picture));
    }
    // Black art with a pure red window in its middle.
    static platform::Image redWindowArt(int size) {
        platform::Image art = platform::Image::blank(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The window is the middle half each way: pixels 8 to 23 of a 32-pixel picture and
                // 2 to 5 of an 8-pixel one, so picture and thumbnail have the same layout.
                const bool window = x >= size / 4 && x < size * 3 / 4 && y >= size / 4 && y < size * 3 / 4;
                std::uint8_t* p = art.pixel(x, y);
                p[0] = window ? 255 : 0;
                p[1] = p[2] = 0;
                p[3] = 255;
            }
        return art;
    }

    TestEnvironmentScope environment;
};

TEST_F(ImageFrameTest, MissingPictureDrawsNothingAndLeavesBlendingAlone) {
    RenderTarget target(16, 16);
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string arg = "frame-missing.jpg";
    auto frame = prepared(std::make_shared<ImageFrame>(), 16, 16, &arg);
    // Blending is switched on by the test itself, so a draw that has no picture and yet resets the
    // state would be noticed. It is drawn before and after the queue is drained, since the picture
    // is still absent once loading has been tried.
    glEnable(GL_BLEND);
    frame->draw();
    drainTextureQueue();
    frame->draw();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
    target.bind();
    expectPixelNear(8, 8, {51, 102, 153, 255}, 1);
}

TEST_F(ImageFrameTest, RedWindowsShowThePictureBeneath) {
    writePicture("frame-test.png", redWindowArt(32));
    writePicture("frame-test-thumb.jpg", redWindowArt(8));
    RenderTarget target(32, 32);
    const std::string arg = "frame-test.png";
    auto frame = prepared(std::make_shared<RedKeyFrame>(), 32, 32, &arg);
    frame->setFullScreen(true);
    frame->draw();
    drainTextureQueue();
    target.bind();
    // Clearing between the draws wipes whatever the first one left, so the green at the centre can
    // only be the background seen through the window, and the black near the edges only the frame
    // art.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame->draw();
    expectPixelNear(16, 16, {0, 255, 0, 255}, 2);
    expectPixelNear(2, 2, {0, 0, 0, 255}, 2);
    expectPixelNear(29, 16, {0, 0, 0, 255}, 2);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(ImageFrameTest, DarkArtBecomesBlackInkOverThePicture) {
    // Left half black, right half white: black ink on the left, untouched on the right.
    platform::Image art = platform::Image::blank(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = art.pixel(x, y);
            p[0] = p[1] = p[2] = x < 16 ? 0 : 255;
            p[3] = 255;
        }
    writePicture("frame-ink.png", art);
    writePicture("frame-ink-thumb.jpg", art);
    RenderTarget target(32, 32);
    const std::string arg = "frame-ink.png";
    auto frame = prepared(std::make_shared<ImageFrame>(), 32, 32, &arg);
    frame->setFullScreen(true);
    frame->draw();
    drainTextureQueue();
    target.bind();
    // Red beneath tells the outcomes apart: ink brings red down to 0, an untouched pixel stays
    // pure red, and white art copied as it is would raise green and blue as well. The points at x
    // = 4 and 28 keep well clear of the seam at 16.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame->draw();
    expectPixelNear(4, 16, {0, 0, 0, 255}, 3);
    expectPixelNear(28, 16, {255, 0, 0, 255}, 3);
}

} // namespace
