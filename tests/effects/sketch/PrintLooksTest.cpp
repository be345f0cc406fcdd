/*
 * Draws flat pictures through the tiling looks and judges the result by counting dark pixels,
 * comparing shifted copies or averaging brightness. Flat input matters: whatever varies in the
 * output then comes from the pattern or paper. Tests that need the real pattern load it with
 * loadSynchronously before drawing, since otherwise a plain texel takes its place until the
 * texture queue has run. Scales and matrices are checked as numbers through static functions,
 * without drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "effects/sketch/CanvasEffect.h"
#include "effects/sketch/CharcoalEffect.h"
#include "effects/sketch/CrosshatchEffect.h"
#include "effects/sketch/DitherEffect.h"
#include "effects/sketch/TonalMapEffect.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/CrashReporter.h"
#include "tests/effects/sketch/LookFixture.h"
#include "tests/effects/sketch/StripTaps.h"
#include "tests/support/TempHome.h"

// Looks that tile a pattern or paper over the screen: ordered dither, tonal hatching, canvas
// and charcoal grain, with the bundle's own pictures.

namespace {

constexpr Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};

// Alpha is left out, so two pixels that differ in nothing else count as the same.
bool sameColour(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class DitherEffectTest : public LookFixture {};

TEST_F(DitherEffectTest, BlackAndWhiteStayUniformThroughEveryScreen) {
    const char* files[] = {"bayer.png", "woodcut.png", "diamond256.png", "h8x8a.png", "crosshatch.png"};
    for (const char* file : files) {
        loadSynchronously({file});
        for (bool color : {false, true})
            for (const Rgba& colour : {black, white}) {
                SCOPED_TRACE(std::string(file) + (color ? " colour " : " grey ") + std::to_string(colour.r));
                usePicture(Picture::flat(32, 16, colour));
                const Shown shown = draw(*DitherEffect::withColorFlag(color, file));
                // Half of the 765 that r + g + b can reach, which parts black at 0 from white at
                // 765. A single threshold wrongly passed or failed shows up as a count other than
                // 512 or 0.
                const int dark = shown.darkCount(383);
                EXPECT_EQ(dark, colour.r == 0 ? 32 * 16 : 0);
            }
    }
}

TEST_F(DitherEffectTest, OneCopyOfTheScreenCoversEightPixels) {
    loadSynchronously({"bayer.png"});
    usePicture(Picture::flat(64, 32, {20, 20, 20, 255}));
    // The picture holds 32 copies of an 8x8 screen, each with 59 dark pixels of 64, so 1888 of its
    // 2048 pixels are dark.
    const Shown bayer = draw(*DitherEffect::withColorFlag(false, "bayer.png"));
    // This grey passes the five lowest of the 64 thresholds.
    EXPECT_EQ(bayer.darkCount(383), 64 * 32 * 59 / 64);
    // Counts pixels equal to the one four columns on. A screen repeating every four pixels would
    // match in all 60 * 32 comparisons, so at least one must differ.
    int halfRepeats = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x + 4 < 64; ++x) halfRepeats += sameColour(bayer.at(x, y), bayer.at(x + 4, y));
    EXPECT_LT(halfRepeats, 60 * 32) << "the screen is no finer than eight pixels";
    // Every copy of every screen, the 16-texel ones too, is the same all across a wide picture
    // (a screen read on its texel edges stripes where rounding turns, far from the corner).
    for (const char* file : {"bayer.png", "woodcut.png", "diamond256.png", "h8x8a.png", "crosshatch.png"}) {
        SCOPED_TRACE(file);
        loadSynchronously({file});
        for (int level : {20, 100, 180}) {
            usePicture(Picture::flat(640, 32, {level, level, level, 255}));
            const Shown shown = draw(*DitherEffect::withColorFlag(false, file));
            int repeats = 0;
            for (int y = 0; y + 8 < 32; ++y)
                for (int x = 0; x + 8 < 640; ++x)
                    repeats += sameColour(shown.at(x, y), shown.at(x + 8, y)) && sameColour(shown.at(x, y), shown.at(x, y + 8));
            // Columns 0 to 631 and rows 0 to 23 have a neighbour eight pixels on both ways, which
            // makes 632 * 24 comparisons. One mismatch fails, so a stripe far from the corner is
            // caught.
            EXPECT_EQ(repeats, 632 * 24) << level;
        }
    }
}

TEST_F(DitherEffectTest, FlipsAsTheSourceDrawsIntoItsTarget) {
    loadSynchronously({"bayer.png"});
    Picture picture = Picture::flat(16, 8, black);
    // Rows are stored bottom first, so the second half of the bytes is the upper four rows: black
    // below, white above. Both stay uniform through the screen, so the position of the pattern
    // cannot disturb the comparison of rows.
    std::fill(picture.rgba.begin() + picture.rgba.size() / 2, picture.rgba.end(), std::uint8_t(255));
    usePicture(picture);
    auto effect = DitherEffect::withColorFlag(false, "bayer.png");
    const Shown upright = draw(*effect);
    RenderTarget target(16, 8);
    // The flip is set together with the framebuffer it belongs to, and the effect is then drawn
    // without being set up again, so the same object must pick up the change at its next draw.
    environment->destination = static_cast<int>(target.framebuffer());
    environment->flip = -1;
    const Shown flipped = drawInto(*effect, target, false);
    for (int y = 0; y < 8; ++y) EXPECT_TRUE(sameColour(flipped.at(3, y), upright.at(3, 7 - y))) << y;
    // Without this, an output with equal top and bottom would pass the mirror check above whether
    // it was flipped or not.
    EXPECT_FALSE(sameColour(upright.at(3, 0), upright.at(3, 7)));
}

TEST_F(DitherEffectTest, PinchesKeepOneCopyBetweenOneAndFourHundredPixels) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float zoom, scale;
    };
    // The expected scale is 8 divided by e to the zoom, held within 1 and 400. A zoom of log 2
    // halves it to 4 and -log 2 doubles it to 16; 10 would give about 0.0004 and -10 about 176000,
    // so both end at a limit. NaN and the infinities leave 8 as it was.
    const Case cases[] = {{0, 8},     {std::log(2.0f), 4}, {-std::log(2.0f), 16}, {10, 1},
                          {-10, 400}, {std::nanf(""), 8},  {inf, 8},              {-inf, 8}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DitherEffect::pinchedScale(8, c.zoom), c.scale) << c.zoom;
    // A pinch on the group reaches every pattern.
    StripTaps strip;
    auto multi = StripTaps::group("DitherEffect");
    multi->rotateBy(0, -100);
    // A zoom that is not a number must leave the 400 reached by the first pinch; if it got into
    // the scale, the comparison below would fail.
    multi->rotateBy(0, std::nanf(""));
    for (const auto& child : multi->effects()) EXPECT_FLOAT_EQ(dynamic_cast<DitherEffect&>(*child).scale(), 400);
}

class PatternTextureTest : public LookFixture {};

TEST_F(PatternTextureTest, APlainTexelStandsInUntilThePictureLoads) {
    usePicture(Picture::flat(16, 8, {153, 153, 153, 255}));
    // The picture loads on the texture queue, which waits for the GL lock this test holds.
    auto effect = DitherEffect::withColorFlag(false, "bayer.png");
    draw(*effect);
    // What another draw then leaves on unit 1: a texel that would darken every pixel.
    glActiveTexture(GL_TEXTURE1);
    // Made while unit 1 is active. A red of 255 read as a threshold lies above the grey of 153, so
    // the next draw comes out dark unless the effect binds its own texel again.
    const GLuint earlier = createTexture(1, 1, solidPixels(1, 1, {255, 0, 0, 255}));
    // Back to unit 0, where the effects read the picture.
    glActiveTexture(GL_TEXTURE0);
    // The grey sums to 459, above the dark limit of 383, so a count of 0 means each pixel passed.
    EXPECT_EQ(draw(*effect, false).darkCount(383), 0) << "a threshold of one half passes this grey everywhere";
    glDeleteTextures(1, &earlier);
}

TEST_F(PatternTextureTest, APictureThatCannotLoadIsReportedOnce) {
    // Declared before the reporter starts and alive until the test ends, so it covers both the
    // writing and the reading of the log.
    TempHome home;
    platform::CrashReporter::shared().start();
    const std::string missing = "no-such-pattern-for-this-test.png";
    loadSynchronously({missing});
    usePicture(Picture::flat(16, 8, {153, 153, 153, 255}));
    // Two effects with two draws each meet the missing file, so a report kept per effect or per
    // draw would appear more than once in the log.
    for (int i = 0; i < 2; ++i) {
        auto effect = DitherEffect::withColorFlag(false, missing);
        EXPECT_EQ(draw(*effect).darkCount(383), 0);
        draw(*effect, false);
    }
    std::ifstream file(platform::CrashReporter::shared().logFile());
    std::stringstream log;
    log << file.rdbuf();
    const std::string text = log.str(), line = "PatternTexture: cannot load " + missing;
    const auto first = text.find(line);
    // Must stop the test here: npos + 1 wraps to 0, and the search below would then start from the
    // beginning of the log.
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
}

class TonalMapEffectTest : public LookFixture {
protected:
    void SetUp() override {
        LookFixture::SetUp();
        loadSynchronously({"tonalmap1.png"});
    }
};

TEST_F(TonalMapEffectTest, DarkerGreysTakeDenserCells) {
    // Brightness lies in 0..1, so 2 lets the first level pass; from then on each darker grey must
    // give a strictly darker mean.
    double previous = 2;
    for (int level : {255, 192, 128, 64, 0}) {
        usePicture(Picture::flat(64, 64, {level, level, level, 255}));
        const double mean = draw(*TonalMapEffect::withColorFlag(false)).meanBrightness();
        EXPECT_LT(mean, previous) << level;
        if (level == 255) {
            EXPECT_GT(mean, 0.95) << "white takes the blank cell";
        }
        previous = mean;
    }
    // In colour each channel is hatched by its own darkness.
    usePicture(Picture::flat(64, 64, {255, 0, 0, 255}));
    // Red is at 255 and takes the blank cell, while green and blue are both 0 and take the densest
    // one, which is why those two means must agree.
    const Shown red = draw(*TonalMapEffect::withColorFlag(true));
    EXPECT_GT(red.channelMean(0), 0.95);
    EXPECT_LT(red.channelMean(1), red.channelMean(0) - 0.3);
    EXPECT_NEAR(red.channelMean(1), red.channelMean(2), 0.01);
}

TEST_F(TonalMapEffectTest, ATapMovesTheHatchingUnderTheFinger) {
    usePicture(Picture::flat(64, 64, {128, 128, 128, 255}));
    auto effect = TonalMapEffect::withColorFlag(false);
    const Shown before = draw(*effect);
    // Effect coordinates run -1..1 over the 64 pixels: 8 pixels right, 4 up.
    effect->tapAtPoint({8.0f / 32, 4.0f / 32});
    // One unit is 32 pixels, so the tap at 0.25, 0.125 moves the hatching by 8 columns and 4 rows.
    // A pixel is therefore compared with the one 8 to the left and 4 down in the earlier drawing,
    // and the loops start at 8 and 4 to stay inside it.
    const Shown after = draw(*effect, false);
    int moved = 0, changed = 0, compared = 0;
    for (int y = 4; y < 64; ++y)
        for (int x = 8; x < 64; ++x, ++compared) {
            moved += sameColour(after.at(x, y), before.at(x - 8, y - 4));
            changed += !sameColour(after.at(x, y), before.at(x, y));
        }
    // Of 56 * 60 = 3360 pixels, more than 3259 must match their moved source. The second check
    // asks for more than 336 changed in place, so hatching that stayed still or went blank cannot
    // pass.
    EXPECT_GT(moved, compared * 97 / 100);
    EXPECT_GT(changed, compared / 10);
    // The tile is a quarter of the short side, an eighth on a dense screen (and no smaller).
    for (const auto& [factor, tile] : {std::pair{1.0f, 0.5f}, {2.0f, 0.25f}, {3.0f, 0.25f}}) {
        // The short side is 2 units long, so a quarter is 0.5 and an eighth 0.25; a factor of 3
        // stays at 0.25. The point one tile beyond the tap must map to texture coordinate 1: for x
        // at factor 1, that is 0.3 + 0.5 = 0.8.
        const Mat3 m = TonalMapEffect::ditherMatrix({0.3f, -0.2f}, factor);
        EXPECT_NEAR(m[0] * (0.3f + tile) + m[6], 1, 1e-5) << factor;
        EXPECT_NEAR(m[4] * (-0.2f + tile) + m[7], 1, 1e-5) << factor;
    }
}

class PaperGrainTest : public LookFixture {};

TEST_F(PaperGrainTest, DarkAreasTakeTheGrainLightAreasKeepTheirOwn) {
    struct Case {
        const char* file;
        std::function<std::shared_ptr<Effect>()> make;
        bool grainInWhite;  // canvas: the picture times the grain; charcoal: white stays white
    };
    const Case cases[] = {
        {"pencil2.jpg", [] { return CharcoalEffect::withFile("pencil2.jpg", false); }, false},
        {"pencil2.jpg", [] { return CharcoalEffect::withFile("pencil2.jpg", true); }, false},
        {"charcoal.jpg", [] { return CharcoalEffect::withFile("charcoal.jpg", false); }, false},
        {"charcoal.jpg", [] { return CharcoalEffect::withFile("charcoal.jpg", true); }, false},
        {"canvas.jpg", [] { return CanvasEffect::withFile("canvas.jpg"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto paper = platform::ImageCodec::decodeFile(platform::BundleResources::pathFor(c.file));
        ASSERT_TRUE(paper);
        double paperMean = 0;
        for (int y = 0; y < paper->height; ++y)
            for (int x = 0; x < paper->width; ++x) paperMean += paper->pixel(x, y)[0];
        // Brought to 0..1 to match meanBrightness; the paper is measured in red alone.
        paperMean /= 255.0 * paper->width * paper->height;
        loadSynchronously({c.file});
        // One whole tile of 256 pixels.
        usePicture(Picture::flat(256, 256, white));
        const Shown light = draw(*c.make());
        usePicture(Picture::flat(256, 256, black));
        const Shown dark = draw(*c.make());
        // Picks the drawing in which the grain should show: the white picture for canvas, the
        // black one for charcoal. The other is checked for staying plain.
        const Shown& grainy = c.grainInWhite ? light : dark;
        const Shown& plain = c.grainInWhite ? dark : light;
        EXPECT_NEAR(grainy.meanBrightness(), paperMean, 0.03);
        int lowest = 255, highest = 0;
        for (std::size_t i = 0; i < grainy.rgba.size(); i += 4) {
            lowest = std::min<int>(lowest, grainy.rgba[i]);
            highest = std::max<int>(highest, grainy.rgba[i]);
        }
        // The mean alone would also accept an even grey, so the red values must spread over more
        // than 20 levels.
        EXPECT_GT(highest - lowest, 20) << "the grain shows";
        EXPECT_EQ(plain.darkCount(c.grainInWhite ? 765 : 740), c.grainInWhite ? 256 * 256 : 0);
    }
}

TEST_F(PaperGrainTest, GrainTilesAreSquaresOf256Pixels) {
    for (const platform::Size size : {platform::Size{1280, 720}, platform::Size{720, 1280}, platform::Size{300, 300}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Effect units run from -1 to 1 along the shorter side and further along the longer one:
        // for 1280x720, maxX is about 1.78 and maxY is 1.
        const float maxX = std::max(1.0f, size.width / size.height), maxY = std::max(1.0f, size.height / size.width);
        const Mat3 m = CanvasEffect::blendTextureMatrix(size, maxX, maxY, 256);
        // 256 pixels in effect units along each side.
        EXPECT_NEAR(m[0] * 256 * 2 * maxX / size.width, 1, 1e-3);
        EXPECT_NEAR(m[4] * 256 * 2 * maxY / size.height, 1, 1e-3);
        EXPECT_NEAR(m[0] * -maxX + m[6], 0, 1e-5) << "the first tile starts at the lower left corner";
        EXPECT_NEAR(m[4] * -maxY + m[7], 0, 1e-5);
    }
}

} // namespace
