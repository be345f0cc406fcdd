// Effects in miniature: drawn into a scratch texture of the shown picture's proportions and placed
// like a picture, without disturbing the shared effect they borrow.
#include "engine/layers/EffectStickerClass.h"

#include <gtest/gtest.h>

#include "engine/effect/EffectMods.h"
#include "tests/engine/layers/StickerGLTest.h"
#include "tests/platform/media/TestPictures.h"

namespace {

// Shows the live picture and notes the size of each of its draws.
class MiniatureTestEffect : public StandardEffect {
public:
    void draw() override {
        drawnSizes.push_back(size());
        StandardEffect::draw();
    }
    std::vector<platform::Size> drawnSizes;
};
VANTOR_REGISTER_CLASS(MiniatureTestEffect, StandardEffect);

class EffectSticker : public StickerGLTest {
protected:
    void SetUp() override {
        StickerGLTest::SetUp();
        Effect::resetRegistriesForTesting();
        shared = std::make_shared<MiniatureTestEffect>();
        shared->createShader();
        shared->setup();
        shared->addEffect();
        environment->pictureAspectRatio = 0.75f;
    }
    void TearDown() override {
        Effect::resetRegistriesForTesting();
        StickerGLTest::TearDown();
    }

    std::shared_ptr<MiniatureTestEffect> shared;
};

// Placed over a 64 x 48 effect the miniature shows the effect's picture upright in the sticker's
// rectangle, made at most as large as the effect; "noblend" covers what lies beneath even where
// the miniature is transparent.
TEST_F(EffectSticker, TheMiniatureShowsTheEffectUprightInItsPlace) {
    RenderTarget target(64, 48);
    setSource(testpictures::quadrants(64, 48));
    auto effect = makeEffect(target);
    auto sticker = placed(kind("EffectStickerClass(MiniatureTestEffect)[noblend]"), 0, 0, 1, 0.75f);
    clearTo({100, 100, 100, 255});
    sticker->stickerClass()->drawSticker(*sticker, *effect);
    ASSERT_EQ(shared->drawnSizes.size(), 1u);
    EXPECT_FLOAT_EQ(shared->drawnSizes[0].width, 64);
    EXPECT_FLOAT_EQ(shared->drawnSizes[0].height, 48);
    // 32 x 24 pixels centred: columns 16 to 47, rows 12 to 35 from the top.
    EXPECT_TRUE(near(pixelFromTop(target, 20, 16), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(near(pixelFromTop(target, 44, 16), {0, 255, 0, 255}, 3));
    EXPECT_TRUE(near(pixelFromTop(target, 20, 32), {0, 0, 255, 255}, 3));
    EXPECT_TRUE(near(pixelFromTop(target, 44, 32), {255, 255, 255, 255}, 3));
    EXPECT_TRUE(near(pixelFromTop(target, 8, 24), {100, 100, 100, 255}, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The shared effect may be the one on screen: after a miniature its sizes, scale factors and the
// extents that touches are mapped with are its own again.
TEST_F(EffectSticker, TheSharedEffectGetsItsOwnSizesBack) {
    RenderTarget screen(200, 100);
    setSource(testpictures::quadrants(8, 8));
    shared->setSize({200, 100});
    shared->setStableSize({150, 75});
    shared->setFullSize({300, 150});
    shared->setScaleFactor(2);
    shared->setStableScaleFactor(3);
    shared->draw();
    ASSERT_FLOAT_EQ(shared->maxX(), 2);

    RenderTarget target(64, 48);
    auto effect = makeEffect(target);
    auto stickerKind = kind("EffectStickerClass(MiniatureTestEffect)");
    stickerKind->drawSticker(*placed(stickerKind, 0, 0, 1, 0.75f), *effect);
    stickerKind->drawIconInView(view, 40, 40, 0);
    ASSERT_EQ(shared->drawnSizes.size(), 3u);
    EXPECT_EQ(shared->size(), (platform::Size{200, 100}));
    EXPECT_EQ(shared->stableSize(), (platform::Size{150, 75}));
    EXPECT_EQ(shared->fullSize(), (platform::Size{300, 150}));
    EXPECT_FLOAT_EQ(shared->scaleFactor(), 2);
    EXPECT_FLOAT_EQ(shared->stableScaleFactor(), 3);
    EXPECT_FLOAT_EQ(shared->maxX(), 2);
    EXPECT_FLOAT_EQ(shared->maxY(), 1);
}

// The icon's miniature is made for the item's pixels (at content scale 2, 160 x 160 for an item
// 80 points square) in the picture's proportions, not wider than the item.
TEST_F(EffectSticker, TheIconsMiniatureFitsTheItem) {
    RenderTarget target(80, 80);
    setSource(testpictures::quadrants(8, 8));
    view.setContentScaleFactor(2);
    clearTo({255, 255, 255, 255});
    kind("EffectStickerClass(MiniatureTestEffect)")->drawIconInView(view, 80, 80, 0);
    ASSERT_EQ(shared->drawnSizes.size(), 1u);
    EXPECT_FLOAT_EQ(shared->drawnSizes[0].width, 160);
    EXPECT_FLOAT_EQ(shared->drawnSizes[0].height, 120);
    // 0.9 of the item wide.
    const auto [left, right] = extentOfLine(40, 80, {255, 255, 255, 255}, 4);
    EXPECT_NEAR(right - left + 1, 72, 1);
}

TEST_F(EffectSticker, AMissingEffectDrawsNothing) {
    RenderTarget target(32, 32);
    setSource(testpictures::quadrants(8, 8));
    auto effect = makeEffect(target);
    auto missing = kind("EffectStickerClass(NoSuchEffect)");
    clearTo({100, 100, 100, 255});
    missing->drawSticker(*placed(missing, 0, 0, 1, 1), *effect);
    missing->drawIconInView(view, 32, 32, 0);
    missing->drawStickerAt(view, 16, 16, 16);
    expectPixelNear(16, 16, {100, 100, 100, 255}, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
