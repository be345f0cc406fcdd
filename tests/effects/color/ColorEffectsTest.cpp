/*
 * Draws colour effects over a tiny picture with one known colour per column and reads the result
 * back from an offscreen target. The target is usually as large as the picture, 6 x 2, so pixel x
 * shows what the effect made of colour x. drawEffect() runs the whole sequence from shader to
 * draw, and expectColumns() compares the outcome. Other tests check the colour matrix, the colour
 * pairs and the variant lists without drawing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/color/FlickerEffect.h"
#include "effects/color/NightVisionEffect.h"
#include "effects/color/PopArtEffect.h"
#include "effects/color/SingleColorEffect.h"
#include "effects/color/StrobeEffect.h"
#include "effects/color/SwapColorsEffect.h"
#include "effects/color/XrayEffect.h"
#include "engine/effect/PlainColorMapEffect.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Columns of the test picture, left to right.
const std::vector<Rgba> columns = {{0, 0, 0, 255},     {255, 255, 255, 255}, {128, 128, 128, 255},
                                   {200, 100, 50, 255}, {51, 102, 204, 255}, {255, 0, 0, 255}};

class ColorEffectsTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // The shared shaders are loaded once for the process, by the first test to get here, and
        // only after the base class has set up GL.
        static bool loaded = false;
        if (!loaded) Shader::loadSharedShaders();
        loaded = true;
        // Both rows are the same, so reading row 0 gives the right column whichever way up the
        // picture is drawn.
        std::vector<std::uint8_t> pixels;
        for (int row = 0; row < 2; ++row)
            for (const Rgba& c : columns)
                for (int v : {c.r, c.g, c.b, c.a}) pixels.push_back(static_cast<std::uint8_t>(v));
        glActiveTexture(GL_TEXTURE0);
        source = createTexture(static_cast<int>(columns.size()), 2, pixels);
    }
    void TearDown() override {
        // The GL clean-up comes before the base class's TearDown, while its GL set-up is still in
        // place.
        disableAllVertexAttribArrays();
        glDeleteTextures(1, &source);
        HeadlessGLTest::TearDown();
    }

    // Draws the effect over the picture into `target` after `seconds` of effect time.
    void drawEffect(Effect& effect, RenderTarget& target, float seconds = 0) {
        const platform::Size size{static_cast<float>(target.width()), static_cast<float>(target.height())};
        effect.createShader();
        effect.setup();
        effect.setSize(size);
        effect.setFullSize(size);
        effect.setStableSize(size);
        effect.setFullScreen(true);
        // With `seconds` at 0 the effect is drawn without its time being advanced at all.
        if (seconds > 0) effect.advanceTime(seconds, 1);
        // The target and the source texture are bound after the set-up calls, so whatever those
        // leave bound cannot redirect the draw.
        target.bind();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        effect.draw();
    }
    // The colour every column should become.
    void expectColumns(const std::vector<Rgba>& expected, int tolerance = 2) {
        // Only as many columns as `expected` has entries are compared, so a list of three checks
        // just black, white and grey.
        for (std::size_t x = 0; x < expected.size(); ++x) expectPixelNear(static_cast<int>(x), 0, expected[x], tolerance);
    }

    TestEnvironmentScope environment;
    GLuint source = 0;
};

TEST_F(ColorEffectsTest, SingleColorPairs) {
    RenderTarget target(static_cast<int>(columns.size()), 2);
    auto negative = SingleColorEffect::withForeground(1);
    drawEffect(*negative, target);
    // Each channel is inverted: 255 - 128 = 127 for the grey column.
    expectColumns({{255, 255, 255, 255}, {0, 0, 0, 255}, {127, 127, 127, 255}});
    auto grey = SingleColorEffect::withForeground(2);
    drawEffect(*grey, target);
    expectColumns({{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}});
}

TEST_F(ColorEffectsTest, TwoColourMatrixMapsBrightnessBetweenTheColours) {
    const SingleColorEffect::Color c1{0.2f, 0.4f, 0.1f}, c2{1.0f, 0.5f, 0.0f};
    // Each output channel is c1 plus the brightness times (c2 - c1), with brightness as the sum of
    // the channels at 0.3333 each. Black gives c1 and white very nearly c2: for red, k = 0.8 x
    // 0.3333 = 0.26664, and 0.2 + 3 x 0.26664 is about 1.
    const ColorMatrix m = SingleColorEffect::loadColorForMatrix(c1, c2);
    for (int j = 0; j < 3; ++j) {
        const float k = (c2[j] - c1[j]) * 0.3333f;
        EXPECT_FLOAT_EQ(m[4 * j], k);
        EXPECT_FLOAT_EQ(m[4 * j + 2], k);
        EXPECT_FLOAT_EQ(m[4 * j + 3], c1[j]);
    }
    // The last row passes alpha through unchanged and takes nothing from the colours.
    EXPECT_EQ(m[15], 1);
    EXPECT_EQ(m[12] + m[13] + m[14], 0);
}

TEST_F(ColorEffectsTest, EveryColourPairHasItsBrightestComponentAtOne) {
    for (int i = 0; i < SingleColorEffect::pairCount; ++i) {
        const auto pair = SingleColorEffect::colorPair(i);
        // The maximum runs over both colours of the pair, so one of them may be dark as long as
        // the other reaches exactly 1.
        float brightest = 0;
        for (const auto& colour : pair)
            for (float c : colour) {
                EXPECT_GE(c, 0) << i;
                brightest = std::max(brightest, c);
            }
        EXPECT_EQ(brightest, 1.0f) << i;
        // Pairs 0 and 1 are left out of this comparison; from 2 upwards the two colours must
        // differ, or the picture would become one flat colour.
        if (i > 1) {
            EXPECT_NE(pair[0], pair[1]) << i;
        }
    }
    // Each variant of the single-colour group shows a pair of its own.
    for (int i = 0; i < SingleColorEffect::pairCount; ++i)
        for (int j = i + 1; j < SingleColorEffect::pairCount; ++j)
            EXPECT_NE(SingleColorEffect::colorPair(i), SingleColorEffect::colorPair(j)) << i << " and " << j;
    // An index out of range answers the nearest pair.
    EXPECT_EQ(SingleColorEffect::colorPair(-1), SingleColorEffect::colorPair(0));
    // The index one past the end is clamped to the last pair, as -1 is to the first.
    EXPECT_EQ(SingleColorEffect::colorPair(SingleColorEffect::pairCount),
              SingleColorEffect::colorPair(SingleColorEffect::pairCount - 1));
}

TEST_F(ColorEffectsTest, MatrixLooksMoveKnownColours) {
    struct Case {
        const char* name;
        std::shared_ptr<Effect> effect;
        float seconds;
        std::vector<Rgba> expected;
    };
    // The column (200, 100, 50) tells the looks apart. The swap gives (100, 200, 50), the rotation
    // (100, 50, 200), and black and white gives the mean, 350 / 3, about 116. The strobe leaves it
    // alone at 0.1 s and inverts it at 0.3 s, to 255 - 200 = 55 in red, so the phase changes
    // between those times.
    const std::vector<Case> cases = {
        {"swap red and green", SwapColorsEffect::withPermutation(0), 0, {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {100, 200, 50, 255}}},
        {"rotate", SwapColorsEffect::withPermutation(1), 0, {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {100, 50, 200, 255}}},
        {"black and white", SwapColorsEffect::withPermutation(-1), 0, {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {116, 116, 116, 255}}},
        {"x-ray", std::make_shared<XrayEffect>(), 0, {{222, 255, 255, 255}, {0, 0, 0, 255}}},
        {"night vision", std::make_shared<NightVisionEffect>(), 0, {{0, 204, 0, 255}, {0, 0, 0, 255}}},
        {"strobe, positive phase", StrobeEffect::withStrobe(true), 0.1f, {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {200, 100, 50, 255}}},
        {"strobe, negative phase", StrobeEffect::withStrobe(true), 0.3f, {{255, 255, 255, 255}, {0, 0, 0, 255}, {127, 127, 127, 255}, {55, 155, 205, 255}}},
        {"steady negative", StrobeEffect::withStrobe(false), 0.1f, {{255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"identity table", PlainColorMapEffect::create(), 0, {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {200, 100, 50, 255}, {51, 102, 204, 255}}},
    };
    RenderTarget target(static_cast<int>(columns.size()), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawEffect(*c.effect, target, c.seconds);
        // The effect that looks colours up in a table is allowed one step more of rounding than
        // the ones that calculate them.
        expectColumns(c.expected, c.effect->className() == "PlainColorMapEffect" ? 3 : 2);
    }
    PlainColorMapEffect::resetForTesting();
}

TEST_F(ColorEffectsTest, FlickerDimsBrightnessAndAlphaByUpToAHalf) {
    RenderTarget target(static_cast<int>(columns.size()), 2);
    FlickerEffect flicker;
    // Several draws are checked because the dimming may differ from one to the next. Half of 255
    // is 127.5, so 126 leaves room for rounding. Red staying equal to alpha on the white column
    // shows that both are dimmed by the same factor.
    for (int draw = 0; draw < 5; ++draw) {
        drawEffect(flicker, target);
        const Rgba white = pixelAt(1, 0);
        EXPECT_GE(white.a, 126);
        EXPECT_NEAR(white.r, white.a, 1);
        EXPECT_EQ(pixelAt(0, 0).r, 0);
    }
}

TEST_F(ColorEffectsTest, PopArtQuartersHaveTheirOwnColours) {
    RenderTarget target(8, 8);
    // A black picture: every quarter shows the colour its black becomes.
    glActiveTexture(GL_TEXTURE0);
    // The new texture takes over `source`, so drawEffect() binds it and TearDown() deletes it.
    glDeleteTextures(1, &source);
    source = createTexture(2, 2, solidPixels(2, 2, {0, 0, 0, 255}));
    auto popArt = std::make_shared<PopArtEffect>();
    drawEffect(*popArt, target);
    // The quarters meet between pixels 3 and 4 of the 8 x 8 target, so coordinates 1 and 6 pick
    // one pixel well inside each of them.
    expectPixelNear(1, 1, {255, 0, 0, 255}, 2);
    expectPixelNear(1, 6, {255, 0, 255, 255}, 2);
    expectPixelNear(6, 1, {178, 178, 0, 255}, 2);
    expectPixelNear(6, 6, {127, 0, 127, 255}, 2);
    // The shared effect is the very instance made above, not a second one.
    EXPECT_EQ(PopArtEffect::sharedPopArtEffect(), popArt);
}

TEST(ColorEffectGroups, ListTheirVariants) {
    EXPECT_EQ(SwapColorsEffect::multiEffectList().size(), 5u);
    const EffectList strobes = StrobeEffect::multiEffectList();
    ASSERT_EQ(strobes.size(), 2u);
    EXPECT_TRUE(std::static_pointer_cast<StrobeEffect>(strobes[0])->strobe());
    const EffectList colours = SingleColorEffect::multiEffectList();
    // One chooser plus foregrounds 0 to 100 make 102 entries, so entry i holds foreground i - 1.
    // The strobe list has no chooser: its entry 0 is already a StrobeEffect.
    ASSERT_EQ(colours.size(), 102u);
    EXPECT_EQ(colours[0]->className(), "MultiChooserEffect");
    EXPECT_EQ(std::static_pointer_cast<SingleColorEffect>(colours[1])->foreground(), 0);
    EXPECT_EQ(std::static_pointer_cast<SingleColorEffect>(colours[101])->foreground(), 100);
}

} // namespace
