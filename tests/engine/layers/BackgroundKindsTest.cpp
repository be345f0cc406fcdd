// What each kind of background draws, on the headless context: colours, gradients, bundle
// pictures, the dimmed and blurred live picture, the time-driven kinds and the star fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/layers/Background.h"
#include "engine/layers/ColorBackground.h"
#include "engine/layers/ColorChangeBackground.h"
#include "engine/layers/GradientBackground.h"
#include "engine/layers/Space3DBackground.h"
#include "engine/layers/SpaceBackground.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ImageCodec.h"
#include "tests/engine/layers/BackgroundGLTest.h"
#include "tests/platform/media/TestPictures.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

class BackgroundKinds : public BackgroundGLTest {
protected:
    std::shared_ptr<Background> make(const std::string& spec) {
        auto background = Background::createBackgroundFromString(spec);
        EXPECT_NE(background, nullptr) << spec;
        return background;
    }
    // Drawn in the effect scene at effect time t.
    Pixels drawAt(Background& background, const RenderTarget& target, float t) {
        background.advanceTime(t - background.t(), ++frame_);
        return drawAs(Drawer::Scene, background, target);
    }

private:
    std::int64_t frame_ = 0;
};

void expectColorNear(Rgba actual, Rgba expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(BackgroundKinds, GradientRunsFromTheLowerColourAtTheBottomToTheUpperAtTheTop) {
    RenderTarget target(16, 64);
    auto gradient = std::dynamic_pointer_cast<GradientBackground>(make("GradientBackground(0)"));
    ASSERT_NE(gradient, nullptr);
    Pixels p = drawAs(Drawer::Scene, *gradient, target);
    expectColorNear(pixelOf(p, 16, 8, 0), {255, 0, 0, 255}, 6, "bottom: red");
    expectColorNear(pixelOf(p, 16, 8, 63), {255, 255, 0, 255}, 6, "top: yellow");
    expectColorNear(pixelOf(p, 16, 8, 32), {255, 128, 0, 255}, 6, "halfway: orange");

    // Index 2 is the upper colour, index 1 the lower one; each change rewrites the whole pair.
    gradient->setColor({0, 0, 1, 1}, 2);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("gradientBackground0"),
              "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000");
    gradient->setColor({0, 1, 0, 1}, 1);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("gradientBackground0"),
              "0.000000,1.000000,0.000000,0.000000,0.000000,1.000000");
    EXPECT_EQ(gradient->getColorForIndex(1), (platform::Color{0, 1, 0, 1}));
    EXPECT_EQ(gradient->getColorForIndex(2), (platform::Color{0, 0, 1, 1}));
    p = drawAs(Drawer::Scene, *gradient, target);
    expectColorNear(pixelOf(p, 16, 8, 0), {0, 255, 0, 255}, 6, "bottom after the change");
    expectColorNear(pixelOf(p, 16, 8, 63), {0, 0, 255, 255}, 6, "top after the change");

    // Read back at the next start.
    auto again = std::dynamic_pointer_cast<GradientBackground>(make("GradientBackground(0)"));
    EXPECT_EQ(again->color1(), (GradientBackground::Color3{0, 1, 0}));
    EXPECT_EQ(again->color2(), (GradientBackground::Color3{0, 0, 1}));
}

// Defaults are user-editable files: whatever they hold, an entry gets a usable colour, and an
// index the tool may ask for never reads past the built-in rows.
TEST_F(BackgroundKinds, BrokenStoredColoursAndUnknownIndicesFallBackToBuiltInColours) {
    auto& defaults = platform::UserDefaults::standard();
    for (const char* broken : {"1,0", "1,0,0,0,0,0,0", "red", "nan,0,0,0,0,0", "inf,0,0,0,0,0", "1,,0,0,0,0", ""}) {
        SCOPED_TRACE(broken);
        defaults.setString("colorBackground6", broken);
        defaults.setString("gradientBackground3", broken);
        auto grey = std::dynamic_pointer_cast<ColorBackground>(make("ColorBackground(6)"));
        EXPECT_EQ(grey->color(), (std::array<float, 3>{0.5f, 0.5f, 0.5f}));
        auto gradient = std::dynamic_pointer_cast<GradientBackground>(make("GradientBackground(3)"));
        EXPECT_EQ(gradient->color1(), (GradientBackground::Color3{1, 0, 0}));
        EXPECT_EQ(gradient->color2(), (GradientBackground::Color3{0, 0, 0}));
    }
    struct Case {
        const char* spec;
        GradientBackground::Color3 lower, upper;
    };
    for (const Case& c : {Case{"GradientBackground(21)", {1, 0, 0}, {1, 1, 0}}, Case{"GradientBackground(-4)", {1, 0, 0}, {1, 1, 0}},
                          Case{"GradientBackground(20)", {0.823536f, 0.583895f, 0.073560f}, {0.178105f, 0.023565f, 0.900008f}}}) {
        auto gradient = std::dynamic_pointer_cast<GradientBackground>(make(c.spec));
        EXPECT_EQ(gradient->color1(), c.lower) << c.spec;
        EXPECT_EQ(gradient->color2(), c.upper) << c.spec;
    }
    auto beyond = std::dynamic_pointer_cast<ColorBackground>(make("ColorBackground(57)"));
    EXPECT_EQ(beyond->color(), (std::array<float, 3>{0, 0, 0}));
}

// A bundle picture of eight coloured columns, bright in its upper half and dark in its lower one,
// twice as wide as high.
platform::Image columnsPicture() {
    static const Rgba columns[8] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                    {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {255, 128, 0, 255}};
    return testpictures::make(64, 32, [](int x, int y) {
        const Rgba c = columns[x / 8];
        const int d = y < 16 ? 1 : 2;
        return testpictures::Rgba{std::uint8_t(c.r / d), std::uint8_t(c.g / d), std::uint8_t(c.b / d), 255};
    });
}

Rgba columnColour(int column, bool upper) {
    static const Rgba columns[8] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                    {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {255, 128, 0, 255}};
    const Rgba c = columns[column % 8];
    const int d = upper ? 1 : 2;
    return {c.r / d, c.g / d, c.b / d, 255};
}

// A square view shows the middle half of the wide picture at its own scale, upright; the animated
// entry has drifted by half a picture both ways after 25 seconds, the still one not at all.
TEST_F(BackgroundKinds, FilePictureFillsTheViewUndistortedAndDriftsWhenAnimated) {
    useTestBundle();
    testpictures::write(bundle() / "columns.png", *platform::ImageCodec::encodePng(columnsPicture()));
    RenderTarget target(32, 32);
    auto still = make("FileBackground(columns.png,0)");
    auto drifting = make("FileBackground(columns.png,1)");
    withTexturesLoaded([&] { drawAs(Drawer::Scene, *still, target); });

    struct Case {
        Background* background;
        float t;
        int firstColumn;
        bool upperOnTop;
    };
    for (const Case& c : {Case{still.get(), 0, 2, true}, Case{still.get(), 25, 2, true}, Case{drifting.get(), 0, 2, true},
                          Case{drifting.get(), 25, 6, false}, Case{drifting.get(), 50, 2, true}}) {
        const std::string where = c.background->restoreKey() + " at " + std::to_string(c.t) + " s";
        const Pixels p = drawAt(*c.background, target, c.t);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int x = 8 * quarter + 4;
            expectColorNear(pixelOf(p, 32, x, 24), columnColour(c.firstColumn + quarter, c.upperOnTop), 4,
                            where + ", upper half, quarter " + std::to_string(quarter));
            expectColorNear(pixelOf(p, 32, x, 8), columnColour(c.firstColumn + quarter, !c.upperOnTop), 4,
                            where + ", lower half, quarter " + std::to_string(quarter));
        }
    }
}

TEST_F(BackgroundKinds, DimmedAndBlurredLivePictureColours) {
    RenderTarget target(48, 32);
    setSource(48, 32, solidPixels(48, 32, {200, 100, 40, 255}));
    struct Case {
        const char* spec;
        Rgba expected;
    };
    // Grey 0.15 x (r + g + b); a quarter of the colour; the blur keeps a flat picture flat, grey
    // at a third of the sum for type 0.
    for (const Case& c : {Case{"SwapColorsBackground(0)", {51, 51, 51, 255}}, Case{"SwapColorsBackground(1)", {50, 25, 10, 255}},
                          Case{"BlurBackground(0)", {113, 113, 113, 255}}, Case{"BlurBackground(1)", {200, 100, 40, 255}}}) {
        auto background = make(c.spec);
        for (Drawer drawer : {Drawer::Scene, Drawer::Pipeline}) {
            const Pixels p = drawAs(drawer, *background, target, {0, 0, 255, 255});
            for (auto [x, y] : {std::pair{1, 1}, std::pair{24, 16}, std::pair{46, 30}})
                expectColorNear(pixelOf(p, 48, x, y), c.expected, 3, std::string(c.spec) + " " + name(drawer));
            EXPECT_EQ(pixelOf(p, 48, 24, 16).a, 255) << c.spec;
        }
    }
}

// How many pixels of the middle row an edge of the live picture takes to rise from 10 % to 90 %.
int edgeWidth(const Pixels& p, int width, int row) {
    int low = -1, high = -1;
    for (int x = 0; x < width; ++x) {
        const int v = pixelOf(p, width, x, row).r;
        if (low < 0 && v > 25) low = x;
        if (high < 0 && v > 229) high = x;
    }
    return high - low;
}

// Thumbnails of the menu (below 150 wide) are blurred at half size, the full view at a quarter:
// in view pixels the blur of a thumbnail is half as wide.
TEST_F(BackgroundKinds, BlurReducesByTwoForThumbnailsAndByFourOtherwise) {
    RenderTarget thumbnail(140, 64);
    RenderTarget full(160, 64);
    setSource(64, 8, testpictures::make(64, 8, [](int x, int) {
                         const std::uint8_t v = x < 32 ? 0 : 255;
                         return testpictures::Rgba{v, v, v, 255};
                     }).pixels);
    auto blur = make("BlurBackground(1)");
    const int small = edgeWidth(drawAs(Drawer::StripThumbnail, *blur, thumbnail), 140, 32);
    const int large = edgeWidth(drawAs(Drawer::Scene, *blur, full), 160, 32);
    // Sigma 3 reduced pixels: about 2.56 sigma from 10 % to 90 %, 15 and 31 view pixels.
    EXPECT_GE(small, 10);
    EXPECT_LE(small, 20);
    EXPECT_GE(large, 24);
    EXPECT_LE(large, 38);
}

// The time-driven kinds change with effect time, the others stay as they are.
TEST_F(BackgroundKinds, OnlyTheTimeDrivenKindsChangeWithTime) {
    useTestBundle();
    testpictures::write(bundle() / "columns.png", *platform::ImageCodec::encodePng(columnsPicture()));
    RenderTarget target(32, 24);
    setSource(32, 24, testpictures::quadrants(32, 24).pixels);
    struct Case {
        const char* spec;
        bool changes;
    };
    for (const Case& c : {Case{"ColorBackground(4)", false}, Case{"GradientBackground(9)", false},
                          Case{"FileBackground(columns.png,0)", false}, Case{"Background", false},
                          Case{"SwapColorsBackground(1)", false}, Case{"FileBackground(columns.png,1)", true},
                          Case{"ColorChangeBackground", true}, Case{"RainbowBackground", true},
                          Case{"RainbowRadialBackground", true}, Case{"StripesBackground", true},
                          Case{"SpaceBackground", true}}) {
        auto background = make(c.spec);
        withTexturesLoaded([&] { drawAs(Drawer::Scene, *background, target); });
        const Pixels before = drawAt(*background, target, 1);
        const Pixels after = drawAt(*background, target, 1.7f);
        EXPECT_EQ(before != after, c.changes) << c.spec;
    }
}

// The colour cycle passes through green, red and blue a third of a cycle (3 / 0.7 s) apart, at
// three quarters of full brightness, and is back where it began after a whole cycle.
TEST_F(BackgroundKinds, ColourChangeCyclesThroughTheThreePrimaries) {
    RenderTarget target(8, 8);
    auto cycling = make("ColorChangeBackground");
    const float third = 1 / 0.7f;
    struct Case {
        float t;
        Rgba expected;
    };
    for (const Case& c : {Case{0.01f, {0, 191, 0, 0}}, Case{third, {191, 0, 0, 0}}, Case{2 * third, {0, 0, 191, 0}},
                          Case{0.5f * third, {96, 96, 0, 0}}, Case{3 * third + 0.01f, {0, 191, 0, 0}}}) {
        const Pixels p = drawAt(*cycling, target, c.t);
        expectColorNear(pixelOf(p, 8, 4, 4), c.expected, 3, "at " + std::to_string(c.t) + " s");
        EXPECT_EQ(pixelOf(p, 8, 4, 4).a, 0);
    }
}

// The bands begin at red on top and move through every hue in 5 seconds, 9 degrees a row; the
// wheel's spoke to the right of the centre carries the same starting hue.
TEST_F(BackgroundKinds, RainbowsTurnThroughEveryHueInFiveSeconds) {
    RenderTarget target(78, 78);
    auto bands = make("RainbowBackground");
    auto wheel = make("RainbowRadialBackground");
    struct Case {
        float t;
        Rgba top;
    };
    // Hue 0 (red) at 0 s, 270 (violet) at 1.25 s, 180 (cyan) at 2.5 s, 90 at 3.75 s, red again at 5 s.
    for (const Case& c : {Case{0, {255, 0, 0, 255}}, Case{1.25f, {128, 0, 255, 255}}, Case{2.5f, {0, 255, 255, 255}},
                          Case{3.75f, {128, 255, 0, 255}}, Case{5, {255, 0, 0, 255}}}) {
        const std::string when = "at " + std::to_string(c.t) + " s";
        expectColorNear(pixelOf(drawAt(*bands, target, c.t), 78, 39, 77), c.top, 12, "top band " + when);
        expectColorNear(pixelOf(drawAt(*wheel, target, c.t), 78, 76, 39), c.top, 12, "wheel's right spoke " + when);
    }
}

// A star field renews the slots that StarCycle names at each frame; every other star only moves
// on, by its speed times the frame's time step (once a frame, however often it is drawn).
template <class Field>
void expectStarsRenewedAsTheCycleSays(const std::string& spec, const RenderTarget& target, int components,
                                      int moving, float speed) {
    auto field = std::dynamic_pointer_cast<Field>(Background::createBackgroundFromString(spec));
    ASSERT_NE(field, nullptr);
    field->setSize({320, 240});
    field->advanceTime(0, 0);
    target.bind();
    field->draw();
    struct Step {
        float t;
        int first, last;
    };
    // 0.015 s a slot; after a pause longer than the cycle (3 s) the slots from the one due at the
    // previous frame to the last are renewed and a new cycle begins.
    std::int64_t frame = 0;
    float now = 0;
    for (const Step& s : {Step{0.1f, 1, 6}, Step{0.16f, 7, 10}, Step{0.2f, 11, 13}, Step{4.0f, 14, 199},
                          Step{4.1f, 1, 6}}) {
        SCOPED_TRACE("at " + std::to_string(s.t) + " s");
        const auto before = field->stars();
        const float dt = s.t - now;
        now = s.t;
        field->advanceTime(dt, ++frame);
        field->draw();
        field->draw();
        const auto after = field->stars();
        for (int slot = 0; slot < Field::starCount; ++slot) {
            const std::size_t k = static_cast<std::size_t>(components * slot);
            const bool renewed = after[k] != before[k];
            ASSERT_EQ(renewed, slot >= s.first && slot <= s.last) << "slot " << slot;
            if (!renewed) {
                ASSERT_NEAR(after[k + moving] - before[k + moving], speed * dt, 1e-4) << "slot " << slot;
            }
        }
    }
}

TEST_F(BackgroundKinds, StarFieldsRenewOneSlotEveryFifteenMilliseconds) {
    RenderTarget target(64, 48);
    {
        SCOPED_TRACE("falling stars");
        expectStarsRenewedAsTheCycleSays<SpaceBackground>("SpaceBackground", target, 2, 1,
                                                          -SpaceBackground::fallPerSecond);
    }
    {
        SCOPED_TRACE("approaching stars");
        expectStarsRenewedAsTheCycleSays<Space3DBackground>("Space3DBackground", target, 3, 2,
                                                            Space3DBackground::approachPerSecond);
    }
}

} // namespace
