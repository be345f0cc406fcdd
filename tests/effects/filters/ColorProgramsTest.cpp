/*
 * Draws one-pass colour looks over pictures with one known colour per column and compares the
 * pixels with expected values. Most looks are rows in a table holding a way to make the effect,
 * the colours it should give and an optional step, such as a tap, to run after set-up. The
 * hue-window test uses a ramp of 24 hues and predicts for each column whether it is kept, greyed
 * or cleared. The poster test depends on the mean brightness supplied by the test environment as
 * well as on the picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/filters/BrelvoEffect.h"
#include "effects/filters/GreenScreenEffect.h"
#include "effects/filters/HueSelectEffect.h"
#include "effects/filters/HueShiftEffect.h"
#include "effects/filters/MaxValueEffect.h"
#include "effects/filters/QuantizeColorsEffect.h"
#include "effects/filters/SaturateEffect.h"
#include "effects/filters/TapColorEffect.h"
#include "effects/filters/ThresholdEffect.h"
#include "effects/filters/ValueInvertEffect.h"
#include "tests/effects/filters/FilterTestSupport.h"

// The one-pass colour looks against colours worked out by hand from what each look means.

namespace {

// Black, white, a mid grey, colours of every hue region, darker greys.
const std::vector<Rgba> patches = {
    {0, 0, 0, 255},     {255, 255, 255, 255}, {128, 128, 128, 255}, {200, 100, 50, 255}, {51, 102, 204, 255},
    {26, 255, 0, 255},  {0, 255, 26, 255},    {40, 40, 40, 255},    {70, 70, 70, 255},   {100, 100, 100, 255},
    {204, 51, 204, 255}, {51, 204, 204, 255}, {230, 220, 30, 255},
};

using Expected = std::vector<std::optional<Rgba>>;

class ColorProgramsTest : public FilterTest {};

TEST_F(ColorProgramsTest, EachLookMapsKnownColours) {
    // The expected list lines up with the patches by index. It may be shorter than they are, and
    // an entry without a value is skipped; both leave those columns unchecked.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Effect>()> make;
        Expected expected;
        // Run between set-up and drawing.
        std::function<void(Effect&)> before = nullptr;
    };
    const auto none = std::nullopt;
    // For the patch 200, 100, 50: quantise 4 rounds 100 / 255 * 4 = 1.57 to 2, giving 128.
    // Saturate keeps the largest channel and stretches the smallest to 0, so the middle one
    // becomes 200 * 50 / 150 = 67. Max value scales by 255 / 200, giving 255, 128, 64. Value
    // invert turns the brightness 200 into 55 and scales the rest alike, to 28 and 14; its alpha
    // is 55 / 200 of full, 70, and stops at 255 for colours darker than half.
    const Case cases[] = {
        {"quantise 1 in colour: the eight corners", [] { return QuantizeColorsEffect::withQuant(1, 1); },
         {Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}, Rgba{255, 0, 0, 255},
          Rgba{0, 0, 255, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 0, 255}, Rgba{0, 0, 0, 255},
          Rgba{0, 0, 0, 255}, Rgba{255, 0, 255, 255}, Rgba{0, 255, 255, 255}, Rgba{255, 255, 0, 255}}},
        {"quantise 1 in grey: black or white, alpha too", [] { return QuantizeColorsEffect::withQuant(1, 0); },
         {Rgba{0, 0, 0, 0}, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0},
          Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0},
          Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}}},
        {"quantise 4 in colour: five levels", [] { return QuantizeColorsEffect::withQuant(4, 1); },
         {Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}, Rgba{128, 128, 128, 255}, Rgba{191, 128, 64, 255},
          Rgba{64, 128, 191, 255}, Rgba{0, 255, 0, 255}}},
        {"saturate keeps greys and stretches colours", [] { return std::make_shared<SaturateEffect>(); },
         {Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}, Rgba{128, 128, 128, 255}, Rgba{200, 67, 0, 255},
          Rgba{0, 68, 204, 255}, Rgba{26, 255, 0, 255}, Rgba{0, 255, 26, 255}, Rgba{40, 40, 40, 255},
          Rgba{70, 70, 70, 255}, Rgba{100, 100, 100, 255}, Rgba{204, 0, 204, 255}, Rgba{0, 204, 204, 255},
          Rgba{230, 218, 0, 255}}},
        {"max value keeps black and fills the brightest channel", [] { return std::make_shared<MaxValueEffect>(); },
         {Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}, Rgba{255, 128, 64, 255},
          Rgba{64, 128, 255, 255}, Rgba{26, 255, 0, 255}, Rgba{0, 255, 26, 255}, Rgba{255, 255, 255, 255},
          Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}, Rgba{255, 64, 255, 255}, Rgba{64, 255, 255, 255},
          Rgba{255, 244, 33, 255}}},
        {"value invert turns black white and white clear", [] { return std::make_shared<ValueInvertEffect>(); },
         {Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0}, Rgba{127, 127, 127, 253}, Rgba{55, 28, 14, 70},
          Rgba{13, 26, 51, 64}, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0}, Rgba{215, 215, 215, 255},
          Rgba{185, 185, 185, 255}, Rgba{155, 155, 155, 255}, Rgba{51, 13, 51, 64}, Rgba{13, 51, 51, 64},
          Rgba{25, 24, 3, 28}}},
        {"hue shift without a turn: full saturation, alpha the brightness",
         [] { return HueShiftEffect::withVector(0, 0); },
         {Rgba{0, 0, 0, 0}, Rgba{255, 255, 255, 255}, Rgba{128, 128, 128, 128}, Rgba{200, 67, 0, 200},
          Rgba{0, 68, 204, 204}, Rgba{26, 255, 0, 255}, none, Rgba{40, 40, 40, 40}, none, none, none, none,
          Rgba{230, 218, 0, 230}}},
        {"tap colour with the map untouched: hues on the map's steps, alpha the brightness",
         [] { return std::make_shared<TapColorEffect>(); },
         {Rgba{0, 0, 0, 0}, Rgba{255, 255, 255, 255}, Rgba{128, 128, 128, 128}, Rgba{200, 52, 0, 200},
          Rgba{0, 72, 204, 204}, Rgba{36, 255, 0, 255}}},
        {"threshold held at the middle by a tap", [] { return std::make_shared<ThresholdEffect>(); },
         {Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}, none, Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255},
          Rgba{0, 255, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 0, 255}, Rgba{0, 0, 0, 255}, Rgba{0, 0, 0, 255},
          Rgba{255, 0, 255, 255}, Rgba{0, 255, 255, 255}, Rgba{255, 255, 0, 255}},
         [](Effect& effect) { effect.tapAtPoint({0, 0}); }},
    };
    setColumns(patches);
    RenderTarget target(static_cast<int>(patches.size()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Effect> effect = c.make();
        prepare(*effect, target);
        // Runs after the effect has been prepared for the target, so that a tap falls on an effect
        // that already knows its size. The threshold look needs this step: its tap in the middle
        // fixes the threshold at one half, and mid grey, 128 / 255 = 0.502, is left unchecked
        // because it lies almost on it.
        if (c.before) c.before(*effect);
        // No time passes, so looks that move with the clock are compared at their starting point.
        drawFrame(*effect, target, 0);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Bounded by the expected list and not by the patches, since some cases list fewer
        // colours.
        for (std::size_t x = 0; x < c.expected.size(); ++x) {
            SCOPED_TRACE("column " + std::to_string(x));
            if (c.expected[x]) expectPixelNear(static_cast<int>(x), 0, *c.expected[x], 3);
        }
    }
}

TEST_F(ColorProgramsTest, HueWindowsKeepOrKeyTheHuesNearTheirCentre) {
    // 24 hues an eighth of a sextant off the sextant boundaries: 0.125, 0.375, ... 5.875.
    std::vector<Rgba> ramp;
    // The offset keeps hues off the window edges. The edge at 2 sextants, for example, falls
    // between column 7 at 1.875 and column 8 at 2.125, so rounding in the shader can't tip a
    // column to the other side.
    for (int i = 0; i < 24; ++i) ramp.push_back(hueColor(0.125f + 0.25f * static_cast<float>(i)));
    setColumns(ramp);
    RenderTarget target(static_cast<int>(ramp.size()), 1);
    auto grey = [](const Rgba& c) {
        // A fifth of the sum of the channels, rounded to nearest: pure red gives 255 * 0.2 = 51.
        // Alpha takes the same value.
        const int g = static_cast<int>((c.r + c.g + c.b) * 0.2 + 0.5);
        return Rgba{g, g, g, g};
    };

    struct Case {
        const char* name;
        std::function<std::shared_ptr<Effect>()> make;
        float seconds;
        // Which columns keep their colour; the others turn grey (select) or clear (green screen).
        std::function<bool(int column)> kept;
        // Decides what a column outside the kept set should become: fully clear when true, grey
        // when false.
        bool keysAway;
        std::function<void(Effect&)> before = nullptr;
    };
    // The tap's x undoes the mapping from columns to a target 24 times as wide as it is high:
    // column 8 is at (8.5 / 24 * 2 - 1) * 24 = -7. Its window runs from 1.725 to 2.525 sextants
    // and takes in columns 7 to 9 (1.875 to 2.375). Round 5.875 the window runs from 5.475 past 6
    // to 0.275, which takes in columns 22, 23 and 0.
    const Case cases[] = {
        {"hue select from red: 120 degrees kept", [] { return std::make_shared<HueSelectEffect>(); }, 0,
         [](int i) { return i < 8; }, false},
        {"hue select a second later: the window has moved on a third of a turn",
         [] { return std::make_shared<HueSelectEffect>(); }, 1, [](int i) { return i >= 8 && i < 16; }, false},
        {"green screen tapped on hue 2.125: 0.4 sextant either side keyed",
         [] { return std::make_shared<GreenScreenEffect>(); }, 0, [](int i) { return i < 7 || i > 9; }, true,
         [](Effect& effect) { effect.tapAtPoint({(8.5f / 24 * 2 - 1) * 24, 0}); }},
        {"green screen tapped on hue 5.875: the window wraps past red",
         [] { return std::make_shared<GreenScreenEffect>(); }, 0, [](int i) { return i > 0 && i < 22; }, true,
         [](Effect& effect) { effect.tapAtPoint({(23.5f / 24 * 2 - 1) * 24, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Effect> effect = c.make();
        prepare(*effect, target);
        if (c.before) {
            // The tap's colour is read at the next frame that has the CPU copy; it shows from then.
            c.before(*effect);
            // An extra frame with no time passing, so that the tapped colour is in place for the
            // frame that is measured.
            drawFrame(*effect, target, 0);
        }
        // The case's time passes in this one frame. For hue select, 1 second moves the window by 2
        // sextants, from columns 0 to 7 on to columns 8 to 15.
        drawFrame(*effect, target, c.seconds);
        for (int x = 0; x < static_cast<int>(ramp.size()); ++x) {
            SCOPED_TRACE("column " + std::to_string(x));
            const Rgba& input = ramp[static_cast<std::size_t>(x)];
            const Rgba expected = c.kept(x) ? input : c.keysAway ? Rgba{0, 0, 0, 0} : grey(input);
            expectPixelNear(x, 0, expected, 3);
        }
    }
}

TEST_F(ColorProgramsTest, PosterHasFourTonesFromTheMeanBrightness) {
    // The four tones the poster may show, from darkest to lightest; brightness decides which one a
    // pixel gets, and its own hue plays no part in these grey columns.
    const Rgba darkBlue{0, 50, 77, 255}, red{215, 26, 33, 255}, lightBlue{124, 164, 174, 255}, cream{252, 228, 168, 255};
    // With the mean at 0.25, brightness sums of 0.47, 0.82, 1.18 and 3 fall in the four tone bands.
    setColumns({{0, 0, 0, 255}, {40, 40, 40, 255}, {70, 70, 70, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}}, 2);
    RenderTarget target(5, 2);
    auto poster = std::make_shared<BrelvoEffect>();
    prepare(*poster, target);
    drawFrame(*poster, target, 0);
    // The rows differ in column 3 alone: the grey with a sum of 1.18 is light blue in the lower
    // row and cream in the upper, so its tone depends on the row as well as on brightness. That is
    // why the picture and the target are two pixels high.
    const Rgba lowerRow[] = {darkBlue, red, lightBlue, lightBlue, cream};
    const Rgba upperRow[] = {darkBlue, red, lightBlue, cream, cream};
    for (int x = 0; x < 5; ++x) {
        SCOPED_TRACE(x);
        expectPixelNear(x, 0, lowerRow[x], 2);
        expectPixelNear(x, 1, upperRow[x], 2);
    }
    // Compares pointers: the shared accessor must hand back the very instance made and drawn here,
    // not create another.
    EXPECT_EQ(BrelvoEffect::sharedBrelvoEffect(), poster);

    // A black frame has a mean of 0: it must still be the darkest tone, not a NaN that no band takes.
    environment->averageBrightness = 0;
    setColumns({{0, 0, 0, 255}, {0, 0, 0, 255}}, 2);
    RenderTarget small(2, 2);
    // The same poster is prepared again because the target has changed from 5 by 2 to 2 by 2.
    prepare(*poster, small);
    drawFrame(*poster, small, 0);
    expectPixelNear(0, 0, darkBlue, 2);
    // Taken from the other column and the other row, so both rows of the pattern are covered at a
    // mean of 0.
    expectPixelNear(1, 1, darkBlue, 2);
}

} // namespace
