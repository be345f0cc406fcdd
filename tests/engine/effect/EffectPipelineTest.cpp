/*
 * Draws small generated pictures through an effect's stages and checks both the pixels that arrive
 * and the route they took. Recording subclasses note the state of each draw() before drawing,
 * which tells a draw straight into the target from one into an intermediate texture; an empty
 * record means a stage read the input picture itself. Tests set the source picture, build an
 * effect for the target, adjust its mods and call processWithEmbed(embed, background, blur,
 * adjustments). Global mods and the picture zoom live outside the effect and act on whatever is
 * drawn while they are set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/effect/ColorMapEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/GlobalMods.h"
#include "engine/effect/GlobalPictureZoom.h"
#include "engine/effect/LineBlurEffect.h"
#include "engine/effect/NormalEffect.h"
#include "engine/effect/PipelineStageEffects.h"
#include "engine/layers/ColorBackground.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/engine/effect/PipelineTestSupport.h"
#include "tests/support/TempHome.h"

namespace {

// A seeded look that notes where it is drawn.
class RecordingLook : public ColorMapEffect {
public:
    void draw() override {
        // Recorded before the base class draws, while the framebuffer and source unit chosen by
        // the pipeline are still in place.
        recordDraw(*this, draws);
        ColorMapEffect::draw();
    }
    std::vector<DrawRecord> draws;
};
VANTOR_REGISTER_CLASS(RecordingLook, ColorMapEffect);

// Rows are packed without padding, four bytes a pixel, starting with y = 0. At width 32, columns 0
// to 15 take left and 16 to 31 take right; with an odd width the middle column falls to right.
std::vector<std::uint8_t> halves(int width, int height, Rgba left, Rgba right) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = x < width / 2 ? left : right;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                         static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
        }
    return pixels;
}

// Opaque vertical stripes two pixels wide, so that even a small blur mixes them. Columns 0 and 1
// are black, 2 and 3 white, 4 and 5 black again.
std::vector<std::uint8_t> stripes(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = (x / 2) % 2 ? 255 : 0;
            pixels.insert(pixels.end(), {v, v, v, 255});
        }
    return pixels;
}

// The largest difference of any channel of any pixel between two pictures of one size.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    // Subtracting two bytes gives an int, so 10 - 200 is -190 and counts as 190 instead of
    // wrapping. The loop stops at the shorter picture, so a difference in size goes unnoticed
    // here.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// The effect drawn through the whole pipeline, with or without its background, into the target
// cleared to black; the target's picture.
std::vector<std::uint8_t> drawnOverBlack(Effect& effect, RenderTarget& target, bool background) {
    // The clear acts on the bound framebuffer, so the bind has to come first.
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    effect.processWithEmbed(true, background, true, true);
    return target.readPixels();
}

class EffectPipelineTest : public PipelineGLTest {};

// The plain picture, noting each draw.
class RecordingNormalEffect : public NormalEffect {
public:
    void draw() override {
        recordDraw(*this, draws);
        NormalEffect::draw();
    }
    std::vector<DrawRecord> draws;
};

// Where the effect's own draw lands shows whether a stage was set up: straight in the target when
// there is no work, in a texture when an adjustment or blur needs the picture first.
TEST_F(EffectPipelineTest, StagesTakeARenderTextureOnlyWithWork) {
    struct Case {
        const char* what;
        std::function<void(EffectMods&)> adjust;
        // Passed as the last two arguments of processWithEmbed: with false, a set brightness or
        // blur type does not bring in its stage.
        bool blur, adjustments;
        bool intoTarget;
    };
    const Case cases[] = {
        {"neutral", [](EffectMods&) {}, true, true, true},
        {"brightness", [](EffectMods& m) { m.setBrightness(0.7f); }, true, true, false},
        {"brightness without adjustments", [](EffectMods& m) { m.setBrightness(0.7f); }, true, false, true},
        {"fade alone", [](EffectMods& m) { m.setFade(0.2f); }, true, true, true},
        {"circle blur not asked for", [](EffectMods& m) { m.setBlurType(2); }, false, true, true},
        {"band blur", [](EffectMods& m) { m.setBlurType(1); }, true, true, false},
    };
    RenderTarget target(16, 16);
    setSource(16, 16, solidPixels(16, 16, {90, 90, 90, 255}));
    for (const Case& c : cases) {
        auto effect = makeEffect(target);
        c.adjust(*effect->effectMods());
        target.bind();
        effect->processWithEmbed(true, false, c.blur, c.adjustments);
        ASSERT_EQ(effect->draws.size(), 1u) << c.what;
        EXPECT_EQ(effect->draws[0].framebuffer == static_cast<GLint>(target.framebuffer()), c.intoTarget) << c.what;
        // Even after a detour through a texture the target must be bound again, since later
        // drawing goes wherever the binding points.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, static_cast<GLint>(target.framebuffer())) << c.what;
    }
}

TEST_F(EffectPipelineTest, GlobalChangesNeedTheColourStageToo) {
    RenderTarget target(16, 16);
    setSource(16, 16, solidPixels(16, 16, {90, 90, 90, 255}));
    environment->global = std::make_shared<GlobalMods>();
    // The effect's own mods stay neutral, which alone would send the draw straight to the target;
    // the global flip has to bring in the stage.
    environment->global->changeFlipHorizontal();
    auto effect = makeEffect(target);
    effect->processWithEmbed(true, false, true, true);
    ASSERT_EQ(effect->draws.size(), 1u);
    EXPECT_NE(effect->draws[0].framebuffer, static_cast<GLint>(target.framebuffer()));
}

TEST_F(EffectPipelineTest, ALookGetsNoColourStageOfItsOwn) {
    RenderTarget target(16, 16);
    setSource(16, 16, solidPixels(16, 16, {90, 90, 90, 255}));
    auto look = makeEffect<RecordingLook>(target);
    // The same kind of change sends a plain drawn effect through a texture, but a look's draw must
    // still land in the target.
    look->effectMods()->setBrightness(0.8f);
    look->processWithEmbed(true, false, true, true);
    ASSERT_EQ(look->draws.size(), 1u);
    EXPECT_EQ(look->draws[0].framebuffer, static_cast<GLint>(target.framebuffer()));
}

TEST_F(EffectPipelineTest, NeutralAdjustmentsThroughTheColourStageKeepThePicture) {
    // A contrast a hair off neutral runs the colour stage, which must then keep the picture.
    RenderTarget target(32, 32);
    const auto picture = halves(32, 32, {200, 40, 90, 255}, {30, 160, 220, 255});
    setSource(32, 32, picture);
    auto effect = makeEffect(target);
    effect->effectMods()->setContrast(0.5001f);
    effect->processWithEmbed(true, false, true, true);
    // Without this check the test would also pass if the colour stage were skipped, as the picture
    // would then come through unchanged.
    ASSERT_NE(effect->draws[0].framebuffer, static_cast<GLint>(target.framebuffer()));
    for (auto [x, y] : {std::pair{4, 4}, {12, 28}, {20, 4}, {28, 28}}) {
        const std::uint8_t* p = &picture[(y * 32 + x) * 4];
        expectPixelNear(x, y, {p[0], p[1], p[2], 255}, 3);
    }
}

TEST_F(EffectPipelineTest, ColourAdjustmentsMoveKnownPixels) {
    struct Case {
        const char* what;
        std::function<void(EffectMods&)> adjust;
        Rgba in, out;
        int tolerance;
    };
    // Brightness: 64 / 255 is 0.251, plus 0.375 gives 0.626, which is 160 of 255. Saturation: 204,
    // 51, 51 must become 204 in each colour channel; a grey made from the average would be 102 and
    // fail.
    const Case cases[] = {
        // 64 / 255 + 0.375.
        {"brightness", [](EffectMods& m) { m.setBrightness(0.75f); }, {64, 64, 64, 255}, {160, 160, 160, 255}, 4},
        // Saturation 0 leaves the value: the largest channel.
        {"saturation 0", [](EffectMods& m) { m.setSaturation(0); }, {204, 51, 51, 255}, {204, 204, 204, 255}, 6},
    };
    RenderTarget target(16, 16);
    for (const Case& c : cases) {
        setSource(16, 16, solidPixels(16, 16, c.in));
        auto effect = makeEffect(target);
        c.adjust(*effect->effectMods());
        target.bind();
        effect->processWithEmbed(true, false, true, true);
        SCOPED_TRACE(c.what);
        expectPixelNear(8, 8, c.out, c.tolerance);
    }
}

// The plain picture is adjusted straight from the input picture, in one pass, into the same
// picture as a drawn copy adjusted; with a vignette, which the copy would show twice, or a
// background behind it, it still takes the staged way.
TEST_F(EffectPipelineTest, ThePlainPictureIsAdjustedInOnePassLikeADrawnCopy) {
    struct Case {
        const char* what;
        float vignette;
        bool background;
        bool onePass;
    };
    const Case cases[] = {
        {"brightness alone", 0, false, true},
        {"with a vignette", 0.5f, false, false},
        {"with the background", 0, true, false},
    };
    RenderTarget target(32, 32);
    const auto picture = halves(32, 32, {200, 40, 90, 255}, {30, 160, 220, 255});
    setSource(32, 32, picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One function sets both effects, so a difference between the pictures points to the route
        // and not to the settings.
        const auto adjust = [&](EffectMods& mods) {
            mods.setBrightness(0.65f);
            mods.setContrast(0.6f);
            mods.setVignetteValue(c.vignette);
        };
        auto copy = makeEffect(target);
        adjust(*copy->effectMods());
        target.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        copy->processWithEmbed(true, c.background, true, true);
        const std::vector<std::uint8_t> staged = target.readPixels();

        auto plain = makeEffect<RecordingNormalEffect>(target);
        adjust(*plain->effectMods());
        target.bind();
        // Relies on the black set by glClearColor above, which stays in the context until it is
        // changed.
        glClear(GL_COLOR_BUFFER_BIT);
        plain->processWithEmbed(true, c.background, true, true);
        // No recorded draw means one pass. With a vignette or background at least one must be
        // recorded, or the shortcut was taken where it does not apply.
        EXPECT_EQ(plain->draws.empty(), c.onePass);
        const std::vector<std::uint8_t> shown = target.readPixels();
        // largestDifference compares just the common length, so unequal sizes must stop the test
        // here.
        ASSERT_EQ(shown.size(), staged.size());
        EXPECT_LE(largestDifference(shown, staged), 2);
    }
}

// A zoomed plain picture comes out zoomed once whichever way the colour stage takes: the staged
// way adjusts a copy the effect has zoomed already, which must not be zoomed again.
TEST_F(EffectPipelineTest, AZoomedPlainPictureIsZoomedOnceThroughEitherColourStage) {
    RenderTarget target(32, 32);
    // Red rises by 8 a column and green by 8 a row, up to 31 * 8 = 248, which still fits a byte. A
    // shift of one pixel therefore shows as a difference of 8.
    std::vector<std::uint8_t> ramp;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ramp.insert(ramp.end(), {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 120, 255});
    setSource(32, 32, ramp);
    colourStageEffect();
    auto plain = makeEffect<RecordingNormalEffect>(target);
    GlobalPictureZoom::setZoom(0.5f);
    const auto drawn = [&](bool background) { return drawnOverBlack(*plain, target, background); };
    const std::vector<std::uint8_t> unadjusted = drawn(false);
    plain->effectMods()->setSaturation(0.55f);
    const std::vector<std::uint8_t> onePass = drawn(false);
    // The list keeps growing from one drawing to the next, so the count is remembered here and
    // compared after the staged drawing.
    const std::size_t drawsInOnePass = plain->draws.size();
    const std::vector<std::uint8_t> staged = drawn(true);
    // Comes before the assertions because a failing ASSERT leaves the function, and the zoom would
    // then carry over into later tests.
    GlobalPictureZoom::reset();
    ASSERT_GT(plain->draws.size(), drawsInOnePass) << "the background should take the staged way";
    EXPECT_LE(largestDifference(onePass, staged), 2);
    // A slight saturation keeps the ramp where it was: a picture zoomed twice moves it further.
    EXPECT_LE(largestDifference(unadjusted, staged), 20);
    // If the zoom had no visible effect, the comparisons above would prove nothing.
    EXPECT_GT(largestDifference(ramp, unadjusted), 60) << "the zoom should show";
}

TEST_F(EffectPipelineTest, GlobalRotationAndFlipsMoveThePicture) {
    struct Case {
        const char* what;
        float rotation;
        // 1 keeps an axis and -1 mirrors it; a rotation of 0.5 is upright.
        int flipH, flipV;
        int x, y;
        Rgba expected;
    };
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // Red on the left, blue on the right; the probe pixel lies right of the centre, low down.
    const Case cases[] = {
        {"none", 0.5f, 1, 1, 20, 4, blue},
        {"mirrored", 0.5f, -1, 1, 20, 4, red},
        {"upside down keeps the sides", 0.5f, 1, -1, 20, 4, blue},
        // Turned by 45 degrees the split runs along the falling diagonal.
        {"turned", 1.0f, 1, 1, 20, 4, red},
        {"turned, other side", 1.0f, 1, 1, 24, 24, blue},
    };
    RenderTarget target(32, 32);
    setSource(32, 32, halves(32, 32, red, blue));
    // Upright, both probes lie in the blue half. After the turn the seam is the line x + y = 32:
    // (20, 4) sums to 24 and falls on the red side, (24, 24) sums to 48 and stays blue.
    for (const Case& c : cases) {
        environment->global = std::make_shared<GlobalMods>();
        environment->global->setRotation(c.rotation);
        environment->global->setFlipHorizontal(c.flipH);
        environment->global->setFlipVertical(c.flipV);
        auto effect = makeEffect(target);
        target.bind();
        // Transparent black matches neither colour, so a probe that the turned picture fails to
        // cover is caught.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        effect->processWithEmbed(true, false, true, true);
        SCOPED_TRACE(c.what);
        expectPixelNear(c.x, c.y, c.expected, 3);
    }
}

// Left and right halves cannot show a vertical flip, so this picture is red in rows 0 to 7 and
// black in 8 to 15. Flipped, row 2 must be black and row 13 red.
TEST_F(EffectPipelineTest, VerticalFlipTurnsThePictureUpsideDown) {
    RenderTarget target(16, 16);
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.insert(picture.end(), {static_cast<std::uint8_t>(y < 8 ? 255 : 0), 0, 0, 255});
    setSource(16, 16, picture);
    environment->global = std::make_shared<GlobalMods>();
    environment->global->setFlipVertical(-1);
    auto effect = makeEffect(target);
    effect->processWithEmbed(true, false, true, true);
    expectPixelNear(8, 2, {0, 0, 0, 255}, 2);
    expectPixelNear(8, 13, {255, 0, 0, 255}, 2);
}

TEST_F(EffectPipelineTest, BandBlurKeepsTheBandSharpAndBlursAwayFromIt) {
    RenderTarget target(64, 64);
    setSource(64, 64, stripes(64, 64));
    auto effect = makeEffect(target);
    effect->effectMods()->setBlurType(1);
    effect->effectMods()->setBlurValue(0.5f);
    effect->processWithEmbed(true, false, true, true);
    // Spread between the darkest and brightest red value in one row; the stripes are grey, so one
    // channel is enough. Eight pixels at both ends are left out to keep edge effects away. Sharp
    // stripes give up to 255, fully mixed ones near 0.
    auto contrast = [](int y) {
        const auto row = readPixels(0, y, 64, 1);
        int lowest = 255, highest = 0;
        for (int x = 8; x < 56; ++x) {
            lowest = std::min<int>(lowest, row[x * 4]);
            highest = std::max<int>(highest, row[x * 4]);
        }
        return highest - lowest;
    };
    EXPECT_GT(contrast(32), 200);
    EXPECT_LT(contrast(1), 50);
    EXPECT_LT(contrast(62), 50);
}

// With nothing to draw but the unzoomed input picture, the blur reads the input picture itself
// rather than a drawn copy of it, into the same picture; a background behind it (black under an
// opaque picture: the same picture) or a zoom takes the staged way.
TEST_F(EffectPipelineTest, TheBlurReadsThePlainPictureItselfLikeADrawnCopy) {
    RenderTarget target(64, 64);
    setSource(64, 64, stripes(64, 64));
    for (int blurType : {1, 2}) {
        SCOPED_TRACE(blurType == 1 ? "band blur" : "circle blur");
        auto plain = makeEffect<RecordingNormalEffect>(target);
        plain->effectMods()->setBlurType(blurType);
        plain->effectMods()->setBlurValue(0.6f);
        const auto drawn = [&](bool background) { return drawnOverBlack(*plain, target, background); };
        // The drawings share one growing record, so the expected counts build up: 0 when the input
        // is read directly, 1 after the background, 2 after the zoom. Changing their order changes
        // the numbers.
        const std::vector<std::uint8_t> inPlace = drawn(false);
        EXPECT_TRUE(plain->draws.empty());
        EXPECT_LE(largestDifference(inPlace, drawn(true)), 2);
        EXPECT_EQ(plain->draws.size(), 1u);
        GlobalPictureZoom::setZoom(0.8f);
        drawn(false);
        GlobalPictureZoom::reset();
        EXPECT_EQ(plain->draws.size(), 2u) << "a zoomed picture is drawn first";
    }
}

// An effect that brings its own background.
class EffectOverColour : public StandardEffect {
public:
    std::shared_ptr<Background> defaultBackground() override { return std::make_shared<ColorBackground>(); }
};

// Only plain black behind an effect adds nothing over an area cleared to black (the grid's cells).
TEST_F(EffectPipelineTest, OnlyPlainBlackBehindUnlessABackgroundIsChosenOrBrought) {
    // Backgrounds and user defaults are shared state, so they are reset before the test and again
    // after it, to keep its choices apart from those of other tests.
    TempHome home;
    platform::UserDefaults::resetStandardForTesting();
    Background::resetForTesting();
    ASSERT_GE(Background::backgrounds().size(), 2u);
    RenderTarget target(8, 8);
    auto plain = makeEffect(target);
    EXPECT_TRUE(plain->onlyBlackBehind());
    plain->effectMods()->setBackground(Background::whiteBackground());
    EXPECT_FALSE(plain->onlyBlackBehind());
    // Black chosen explicitly gives true again: what counts is which background is set, not that
    // one was chosen.
    plain->effectMods()->setBackground(Background::blackBackground());
    EXPECT_TRUE(plain->onlyBlackBehind());
    EXPECT_FALSE(makeEffect<EffectOverColour>(target)->onlyBlackBehind());
    Background::resetForTesting();
    platform::UserDefaults::resetStandardForTesting();
}

TEST_F(EffectPipelineTest, BlurValueZeroLeavesThePictureSharp) {
    RenderTarget target(32, 32);
    const auto picture = stripes(32, 32);
    setSource(32, 32, picture);
    auto effect = makeEffect(target);
    effect->effectMods()->setBlurType(2);
    effect->effectMods()->setBlurValue(0);
    effect->processWithEmbed(true, false, true, true);
    // Probes on both colours: x = 0 and 17 fall on black stripes (17 / 2 = 8, even), 3 and 30 on
    // white ones (30 / 2 = 15, odd).
    for (auto [x, y] : {std::pair{0, 0}, {3, 30}, {17, 9}, {30, 16}})
        expectPixelNear(x, y, {picture[(y * 32 + x) * 4], picture[(y * 32 + x) * 4], picture[(y * 32 + x) * 4], 255}, 3);
}

TEST_F(EffectPipelineTest, VignetteDarkensTheCornersNotTheCentre) {
    RenderTarget target(32, 32);
    setSource(32, 32, solidPixels(32, 32, {255, 255, 255, 255}));
    // Strength 1 darkens a corner of a square by about 9 %; 0.2 by well under 1 %.
    struct Case {
        float value;
        int cornerLow, cornerHigh;
    };
    // 0.19 and 0.2 lie on the two sides of the point where the vignette starts: the corner stays
    // at 255 below it and must drop to 254 or less at it. At 1, 9 % off 255 gives about 232,
    // inside 225 to 238.
    for (Case c : {Case{0.19f, 255, 255}, Case{0.2f, 251, 254}, Case{1.0f, 225, 238}}) {
        auto effect = makeEffect(target);
        effect->effectMods()->setVignetteValue(c.value);
        target.bind();
        effect->processWithEmbed(true, false, true, true);
        EXPECT_GE(pixelAt(16, 16).r, 254) << c.value;
        EXPECT_GE(pixelAt(0, 0).r, c.cornerLow) << c.value;
        EXPECT_LE(pixelAt(0, 0).r, c.cornerHigh) << c.value;
    }
}

TEST_F(EffectPipelineTest, ASecondEffectBecomesTheInputOnUnit3) {
    RenderTarget target(16, 16);
    setSource(16, 16, solidPixels(16, 16, {10, 200, 30, 255}));
    auto second = makeEffect(target);
    struct Case {
        const char* what;
        bool embed;
        std::int32_t flags;
        unsigned unit;
    };
    // Unit 3 is expected when the second effect is drawn first and the other reads its result.
    // Without embedding, or with the flag, the effect keeps unit 0 and the second one must record
    // no draw.
    for (Case c : {Case{"embedded", true, 0, 3}, Case{"not embedded", false, 0, 0},
                   Case{"draws the second effect itself", true, Effect::flagDrawsSecondEffect, 0}}) {
        auto effect = makeEffect(target);
        effect->setFlags(c.flags);
        effect->effectMods()->setSecondEffect(second);
        second->draws.clear();
        target.bind();
        effect->processWithEmbed(c.embed, false, true, true);
        ASSERT_EQ(effect->draws.size(), 1u) << c.what;
        EXPECT_EQ(effect->draws[0].sourceUnit, c.unit) << c.what;
        EXPECT_EQ(second->draws.size(), c.unit == 3 ? 1u : 0u) << c.what;
        // Unit 3 holds just for the draw: afterwards the effect must point at unit 0 again, and
        // the viewport must be back to the target's width.
        EXPECT_EQ(effect->sourceTextureUnit(), 0u) << c.what;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 16) << c.what;
        // The second effect's picture reaches the target through the first.
        expectPixelNear(8, 8, {10, 200, 30, 255}, 2);
    }
}

TEST_F(EffectPipelineTest, EveryStageHasDepthWhenTheEffectNeedsIt) {
    RenderTarget target(16, 16);
    setSource(16, 16, solidPixels(16, 16, {90, 90, 90, 255}));
    struct Case {
        const char* what;
        bool blur, colour;
    };
    // Blur and colour changes move the draw into a texture, which then has to come with depth of
    // its own, whether one stage runs or both.
    for (Case c : {Case{"blur", true, false}, Case{"colour", false, true}, Case{"both", true, true}}) {
        auto effect = makeEffect(target);
        effect->setNeedsDepth(true);
        if (c.blur) effect->effectMods()->setBlurType(1);
        if (c.colour) effect->effectMods()->setSaturation(0.3f);
        target.bind();
        effect->processWithEmbed(true, false, true, true);
        ASSERT_EQ(effect->draws.size(), 1u) << c.what;
        EXPECT_GT(effect->draws[0].depthBits, 0) << c.what;
    }
}

} // namespace

namespace {

TEST_F(EffectPipelineTest, ChoosingABlurTypeRestartsItsGuide) {
    auto line = std::static_pointer_cast<LineBlurEffect>(blurStageEffect(1));
    ASSERT_EQ(LineBlurEffect::theBlurEffect(), line);
    // Moves the clock to 5, so that a touch time of 5 shows that setBlurType(1) took the current
    // time and not a default of zero.
    line->advanceTime(5, 1);
    EffectMods mods;
    mods.setBlurType(1);
    EXPECT_FLOAT_EQ(line->touchTime(), 5);
    EXPECT_EQ(mods.blurEffect(), line);
    mods.setBlurType(0);
    EXPECT_EQ(mods.blurEffect(), nullptr);
}

} // namespace
