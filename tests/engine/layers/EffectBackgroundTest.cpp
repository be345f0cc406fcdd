#include "engine/layers/EffectBackground.h"

#include <gtest/gtest.h>

#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"
#include "tests/engine/layers/BackgroundGLTest.h"

// Fills the view with one colour and notes the size and adjustments it was drawn with.
class BackgroundTestSolidEffect : public StandardEffect {
public:
    void createShader() override { setShader(Shader::plainColorShader()); }
    void draw() override {
        drawnSize = size();
        drawnMods = effectMods();
        if (!shader()) return;
        loadAttribs();
        const GLint colour = shader()->attributeWithNameQuiet("color");
        glDisableVertexAttribArray(static_cast<GLuint>(colour));
        glVertexAttrib4f(static_cast<GLuint>(colour), 1, 0.5f, 0, 1);
        standardDraw();
    }
    platform::Size drawnSize;
    std::shared_ptr<EffectMods> drawnMods;
};
VANTOR_REGISTER_CLASS(BackgroundTestSolidEffect, StandardEffect);

namespace {

class EffectBackgroundTest : public BackgroundGLTest {};

// The effect is found at the draws (nothing is drawn until it has loaded); adjustments given
// before that are dropped, later ones go to the effect; each draw lends it the background's sizes
// and gives it its own back, so that a thumbnail never changes the effect on screen.
TEST_F(EffectBackgroundTest, DrawsItsEffectAtItsOwnSizeAndPassesTheAdjustmentsOn) {
    RenderTarget shown(64, 48);
    RenderTarget thumbnail(40, 40);
    auto effect = std::make_shared<BackgroundTestSolidEffect>();
    prepare(*effect, shown);
    effect->setScaleFactor(2);
    effect->setStableScaleFactor(2);
    const auto ownMods = effect->effectMods();
    effect->draw();
    const float maxX = effect->maxX(), maxY = effect->maxY();

    auto background = Background::createBackgroundFromString("EffectBackground(BackgroundTestSolidEffect)");
    ASSERT_NE(background, nullptr);
    const auto early = std::make_shared<EffectMods>();
    background->setEffectMods(early);
    const auto before = drawAs(Drawer::StripThumbnail, *background, thumbnail);
    EXPECT_EQ(pixelOf(before, 40, 20, 20).b, 255) << "nothing drawn before the effect has loaded";

    effect->addEffect();
    const auto drawn = drawAs(Drawer::StripThumbnail, *background, thumbnail);
    EXPECT_EQ(pixelOf(drawn, 40, 20, 20).r, 255);
    EXPECT_NEAR(pixelOf(drawn, 40, 20, 20).g, 128, 1);
    EXPECT_EQ(effect->drawnSize, (platform::Size{40, 40}));
    EXPECT_EQ(effect->drawnMods, ownMods) << "adjustments given before the first draw";

    EXPECT_EQ(effect->size(), (platform::Size{64, 48}));
    EXPECT_EQ(effect->fullSize(), (platform::Size{64, 48}));
    EXPECT_EQ(effect->stableSize(), (platform::Size{64, 48}));
    EXPECT_EQ(effect->scaleFactor(), 2);
    EXPECT_EQ(effect->stableScaleFactor(), 2);
    EXPECT_TRUE(effect->fullScreen());
    EXPECT_EQ(effect->maxX(), maxX);
    EXPECT_EQ(effect->maxY(), maxY);

    const auto later = std::make_shared<EffectMods>();
    background->setEffectMods(later);
    EXPECT_EQ(effect->effectMods(), later);
    drawAs(Drawer::StripThumbnail, *background, thumbnail);
    EXPECT_EQ(effect->drawnMods, later);
}

} // namespace
