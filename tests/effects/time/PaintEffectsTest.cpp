/*
 * Drives the painting and freezing effects the way a finger would and reads the drawn pixels back
 * to see what was kept. The tests build a group on an offscreen target, send taps, drags and strip
 * selections, draw a frame and compare single pixels with the expected colour. Strip selections go
 * through the group, which passes them on to the instance that paints. The solid source pictures
 * are what make a probe readable: a pixel differing from the source must come from a kept layer.
 * The last test leaves pixels aside and runs touches against draws on two threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effects/time/BlurPaintEffect.h"
#include "effects/time/DisplacedBlurEffect.h"
#include "effects/time/FlixelEffect.h"
#include "effects/time/MotionBlurEffect.h"
#include "effects/time/PaintEffect.h"
#include "effects/time/PaintPreviewEffect.h"
#include "effects/time/SlowMotionEffect.h"
#include "effects/time/SnapshotsEffect.h"
#include "effects/time/TimeLapseEffect.h"
#include "effects/time/WangChungEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuInterface.h"
#include "engine/render/RenderTexture.h"
#include "tests/effects/time/TimeEffectTest.h"

// Finger painting and freezing: strokes and discs drawn into layers kept between frames.

namespace {

constexpr Rgba grey{128, 128, 128, 255}, red{255, 0, 0, 255};
// Effect coordinates run from -1 to 1 across the target, so 0.5 lies at 100 + 0.5 x 100 = pixel
// 150 and a length of 0.1 covers 10 pixels.
constexpr int side = 200;  // 100 pixels an effect unit
// Strip positions of the painting group's controls.
constexpr int clearControl = 0, redSwatch = 1, darkGreenSwatch = 5, blueSwatch = 6, whiteSwatch = 8, eraser = 10,
              brushControl = 11;
// Strip positions of the freezing group's controls.
constexpr int restartControl = 0, polarityToggle = 1;

// Selecting an item needs a strip to hand over, but these tests look only at the effects, so the
// calls are swallowed and the offset stays at its default.
class FakeStrip : public PreviewMenuInterface {
public:
    void setItems(std::vector<std::shared_ptr<PreviewItem>>) override {}
    void setDelegate(std::weak_ptr<PreviewMenuDelegate>) override {}
    void setLeftSideCount(int) override {}
    platform::Point offset() const override { return {}; }
    void setOffset(platform::Point) override {}
    void animateTransitionFromItem(std::shared_ptr<PreviewItem>, std::shared_ptr<PreviewItem>) override {}
};

class PaintTest : public TimeEffectTest {
protected:
    // A tap on the strip item at `index`, as the effect scene's strip passes it on.
    void select(MultiEffect& group, int index) {
        // The index isn't checked here: it must be smaller than the group's item count.
        group.itemSelected(*group.items()[static_cast<std::size_t>(index)], strip);
    }
    // Pixel coordinates of a point in effect coordinates of the square target.
    static int px(float effect) { return static_cast<int>(side / 2 + effect * side / 2); }
    // The tolerance of 8 absorbs rounding in the shaders and the 8-bit target. The default colour
    // is red because the painting tests that select no swatch expect red paint.
    bool painted(const RenderTarget& target, int x, int y, const Rgba& colour = red) {
        return near(pixel(target, x, y), colour, 8);
    }

    FakeStrip strip;
};

TEST_F(PaintTest, AStrokeIsTwoBrushesWideWithRoundEnds) {
    // A grey picture at nearly full paint brightness lets red come out as plain red, so the probes
    // compare with one colour in both passes.
    setSolidSource(grey);
    // The finger's touch and its move reach the effect in one frame or in two.
    for (bool drawnBetween : {true, false}) {
        // A new target and a new group for each pass, so the first pass's stroke can't satisfy the
        // second pass's probes.
        RenderTarget target(side, side);
        auto paint = group("PaintEffect", target);
        paint->tapAtPoint({-0.5f, 0});
        if (drawnBetween) drawFrame(*paint, target);
        paint->dragToPoint({0.5f, 0});
        drawFrame(*paint, target);
        // The brush is 0.1 wide each side: 10 pixels.
        struct Probe {
            int x, y;
            bool painted;
        };
        // The stroke runs from pixel 50 to 150 along y = 100, so its edges lie at y = 90 and 110:
        // 108 is inside, 112 outside. Past the right end, (158, 100) is 8 pixels from the end
        // point and painted, while (158, 108) is about 11.3 away and must stay clear; a square end
        // would cover it.
        const Probe probes[] = {
            {100, 100, true},  {100, 108, true},  {100, 112, false}, {100, 92, true},  {100, 88, false},
            {158, 100, true},  {158, 108, false},  // the ends are round, not square
            {42, 100, true},   {42, 108, false},  {100, 160, false},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(painted(target, p.x, p.y), p.painted)
                << "(" << p.x << ", " << p.y << ") " << pixel(target, p.x, p.y) << (drawnBetween ? " two frames" : " one frame");

        // The layer keeps its strokes upright: a dot above the middle shows above it.
        paint->tapAtPoint({0, 0.5f});
        drawFrame(*paint, target);
        // The dot is centred on y = 150. A layer drawn upside down would show it at y = 50
        // instead, which the next check rules out. The stroke, between y = 90 and 110, reaches
        // neither probe.
        EXPECT_TRUE(painted(target, px(0), px(0.5f)));
        EXPECT_FALSE(painted(target, px(0), px(-0.5f)));
    }
}

TEST_F(PaintTest, PaintedPlacesTakeThePicturesBrightness) {
    // For the dark picture the sum is 3 x 51 = 153, and 0.666 x 153 is about 102, the value
    // expected under white paint. For grey it is 0.666 x 384, about 256, so the factor is
    // practically 1 and a swatch's own colour is expected back.
    struct Case {
        Rgba picture;
        int swatch;
        Rgba shown;
    };
    // 0.666 x the channel sum times the colour: white paint on a dark place stays dark.
    const Case cases[] = {{{51, 51, 51, 255}, whiteSwatch, {102, 102, 102, 255}},
                          {grey, blueSwatch, {0, 0, 255, 255}},
                          {grey, darkGreenSwatch, {0, 128, 0, 255}},
                          {grey, redSwatch, red}};
    // Each case gets its own group, since a selected swatch and the paint in the layer would
    // otherwise carry over to the next.
    for (const Case& c : cases) {
        setSolidSource(c.picture);
        RenderTarget target(side, side);
        auto paint = group("PaintEffect", target);
        select(*paint, c.swatch);
        paint->tapAtPoint({0, 0});
        drawFrame(*paint, target);
        EXPECT_TRUE(painted(target, 100, 100, c.shown)) << "swatch " << c.swatch << " shows " << pixel(target, 100, 100);
        // The corner is far outside the dot, so it proves that the brightness formula touches
        // painted places only and the picture passes through unchanged elsewhere.
        EXPECT_TRUE(painted(target, 10, 10, c.picture)) << "swatch " << c.swatch;
    }
}

TEST_F(PaintTest, TheEraserRestoresThePictureAndClearEmptiesTheLayer) {
    setSolidSource(grey);
    RenderTarget target(side, side);
    auto paint = group("PaintEffect", target);
    // Asks the effect for its texture at each call instead of holding on to one, so the checks see
    // the layer in use at that moment. The reference cast throws if the group's current child is
    // no PaintEffect, which fails the test.
    auto layer = [&] { return dynamic_cast<PaintEffect&>(*paint->currentEffect()).shotTexture(); };
    paint->tapAtPoint({0, 0});
    drawFrame(*paint, target);
    ASSERT_TRUE(painted(target, 100, 100));
    EXPECT_TRUE(layer()->preserve()) << "a layer with paint on it survives the cache's flushes";

    // The eraser works as another brush: the tap at the same point covers the red dot, and the
    // picture has to come back there.
    select(*paint, eraser);
    paint->tapAtPoint({0, 0});
    drawFrame(*paint, target);
    EXPECT_TRUE(painted(target, 100, 100, grey)) << pixel(target, 100, 100);

    // Leaves the eraser and paints in a new place, (150, 150), so that clearing has real paint to
    // remove. Without the assertion on that dot, the later grey check could pass on a place that
    // was never painted.
    select(*paint, redSwatch);
    paint->tapAtPoint({0.5f, 0.5f});
    drawFrame(*paint, target);
    ASSERT_TRUE(painted(target, px(0.5f), px(0.5f)));
    select(*paint, clearControl);
    drawFrame(*paint, target);
    EXPECT_TRUE(painted(target, px(0.5f), px(0.5f), grey));
    // An emptied layer holds nothing worth keeping, so it must give up the protection it had while
    // painted.
    EXPECT_FALSE(layer()->preserve());
}

TEST_F(PaintTest, TheBrushSizeControlStepsThroughItsSizes) {
    RenderTarget target(side, side);
    auto paint = group("PaintEffect", target);
    auto& painter = dynamic_cast<PaintEffect&>(*paint->currentEffect());
    // Two objects are involved: the painter holds the size in use, the control the size that the
    // next tap will bring. The same index finds the control among the children and its item on the
    // strip.
    auto& control = dynamic_cast<PaintPreviewEffect&>(*paint->effects()[brushControl]);
    control.setSize({60, 40});
    control.setFullSize({60, 40});
    // From the initial 0.1 the size doubles to 0.2, then starts again at 0.04 and doubles through
    // 0.08 to 0.16 before returning to 0.04. Five steps are needed to see the run come round
    // twice.
    for (float expected : {0.2f, 0.04f, 0.08f, 0.16f, 0.04f}) {
        target.bind();
        control.draw();
        EXPECT_FLOAT_EQ(control.brushSize(), expected) << "the control previews the next size";
        // The tap must hand the painter exactly the previewed size; the next pass then finds the
        // control one step further on.
        select(*paint, brushControl);
        EXPECT_FLOAT_EQ(painter.strokes().brushSize(), expected);
    }
}

TEST_F(PaintTest, AMenuCellShowsTheRedSwatchAndKeepsNoPaint) {
    setSolidSource(grey);
    RenderTarget target(side, side);
    auto paint = group("PaintEffect", target);
    // The dot goes to (180, 180), well away from the middle where the menu cell draws its disc, so
    // the two can't be mistaken for each other.
    paint->tapAtPoint({0.8f, 0.8f});
    drawFrame(*paint, target);
    paint->setFullScreen(false);
    drawFrame(*paint, target);
    // A disc of four brushes in the swatch's colour over the picture.
    EXPECT_TRUE(painted(target, 100, 100)) << pixel(target, 100, 100);
    // The corner lies about 127 pixels from the middle, beyond the disc, and has to keep the
    // picture.
    EXPECT_TRUE(painted(target, 10, 10, grey));
    EXPECT_FALSE(dynamic_cast<PaintEffect&>(*paint->currentEffect()).shotTexture()->loadedCheck())
        << "the paint layer is let go in a menu cell";
    // Returning to full screen must begin with an empty layer: the dot painted before the switch
    // may not reappear.
    paint->setFullScreen(true);
    drawFrame(*paint, target);
    EXPECT_TRUE(painted(target, px(0.8f), px(0.8f), grey)) << "the painting started afresh";
}

TEST_F(PaintTest, BlurredPaintingShowsThePictureSharpWherePainted) {
    // Stripes two pixels wide: blurred they are a flat mid grey, sharp they alternate.
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Columns 100 and 101 are black, 102 and 103 white, and so on: (100 / 2) % 2 is 0 and
            // (102 / 2) % 2 is 1.
            const std::uint8_t v = (x / 2) % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    // The source has the target's size, so one texel falls on one pixel and the sharp stripes
    // aren't already smoothed by scaling.
    setSource(side, side, stripes);
    RenderTarget target(side, side);
    auto paint = group("BlurPaintEffect", target);
    paint->tapAtPoint({0, 0});
    drawFrame(*paint, target);
    // Compares two columns of opposite stripes in one row: close to 255 where the picture is
    // sharp, close to 0 where the blur has evened it out. Row 100 goes through the tap, row 20
    // lies 80 pixels below it.
    auto contrast = [&](int y) { return std::abs(pixel(target, 100, y).r - pixel(target, 102, y).r); };
    EXPECT_GT(contrast(100), 200) << "painted: sharp";
    EXPECT_LT(contrast(20), 60) << "elsewhere: blurred";
}

using FreezeTest = PaintTest;

TEST_F(FreezeTest, DiscsFreezeAndAfterTheToggleEverythingFreezesAndDiscsMove) {
    RenderTarget target(side, side);
    auto flixel = group("FlixelEffect", target);
    auto& painter = dynamic_cast<FlixelEffect&>(*flixel->currentEffect());
    // The toggle on the strip is a FlixelEffect of its own beside the one that draws, so both
    // modes can be read and compared.
    auto& toggle = dynamic_cast<FlixelEffect&>(*flixel->effects()[polarityToggle]);
    const Rgba blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255}, yellow{255, 255, 0, 255};
    // One frame of the sequence: `before` runs first, then the source changes to `live`, then the
    // frame is drawn and probed in the middle and in the corner. The steps build on each other, so
    // their order matters.
    struct Step {
        Rgba live;
        std::function<void()> before;
        Rgba middle, corner;
    };
    const Step steps[] = {
        {red, nullptr, red, red},                                            // nothing frozen
        {red, [&] { flixel->tapAtPoint({0, 0}); }, red, red},                // a disc freezes ...
        {blue, nullptr, red, blue},                                          // ... and stays
        {green, [&] { select(*flixel, polarityToggle); }, green, green},     // all frozen at the toggle
        {white, nullptr, green, green},
        {white, [&] { flixel->tapAtPoint({0, 0}); }, white, green},          // a disc moves again
        {yellow, [&] { select(*flixel, polarityToggle); }, yellow, yellow},  // toggled back: all live
        {blue, [&] { flixel->tapAtPoint({0, 0}); }, blue, blue},
        {red, [&] { select(*flixel, restartControl); }, red, red},           // restarted: nothing frozen
    };
    int index = 0;
    // Because the source changes after the action, the fourth step shows when freezing takes hold:
    // the toggle is tapped while blue is the source, yet green is kept, the picture of the frame
    // drawn next. The blue disc in the eighth step can't be told from its surroundings; the red
    // frame after it proves that the restart dropped it.
    for (const Step& step : steps) {
        if (step.before) step.before();
        setSolidSource(step.live);
        drawFrame(*flixel, target);
        EXPECT_TRUE(near(pixel(target, 100, 100), step.middle, 8)) << "step " << index << ": " << pixel(target, 100, 100);
        EXPECT_TRUE(near(pixel(target, 10, 10), step.corner, 8)) << "step " << index << ": " << pixel(target, 10, 10);
        // Step 3, counted from 0, is the first one after a toggle.
        if (index == 3) {
            EXPECT_FALSE(painter.positive());
            EXPECT_TRUE(toggle.positive()) << "the toggle previews the other mode";
        }
        ++index;
    }
}

TEST_F(FreezeTest, AMenuCellFreezesADemonstrationDiscEverySecond) {
    RenderTarget target(side, side);
    auto flixel = group("FlixelEffect", target);
    flixel->setFullScreen(false);
    const Rgba blue{0, 0, 255, 255};
    setSolidSource(red);
    drawFrame(*flixel, target, 1.0f);  // the second turns: a disc of 0.4 in the middle
    // A different live colour from here on tells the frozen disc, still red, from the moving
    // picture around it.
    setSolidSource(blue);
    drawFrame(*flixel, target, 0.25f);
    EXPECT_TRUE(near(pixel(target, 100, 100), red, 8)) << pixel(target, 100, 100);
    // The disc has a radius of 0.4 (40 pixels), fully frozen out to two thirds of it.
    EXPECT_TRUE(near(pixel(target, 100, 120), red, 8)) << pixel(target, 100, 120);
    // 45 pixels above the middle is outside the disc. The band between about 27 and 40 pixels,
    // where it is no longer fully frozen, is left unprobed.
    EXPECT_TRUE(near(pixel(target, 100, 145), blue, 8)) << pixel(target, 100, 145);
    EXPECT_TRUE(near(pixel(target, 10, 10), blue, 8));
    // 1 + 0.25 + 0.75 reaches 2 seconds exactly, as these steps have no rounding error in floating
    // point. The source is still blue, so the new disc holds blue and no red is left in the
    // middle.
    drawFrame(*flixel, target, 0.75f);  // the next second: a new disc
    EXPECT_TRUE(near(pixel(target, 100, 100), blue, 8)) << pixel(target, 100, 100);
}

// The touch operations run on the main thread while the render queue draws: each effect's
// touches and strip taps on a thread of their own against draws on this one.
TEST_F(PaintTest, TouchesOnTheMainThreadWhileTheRenderQueueDraws) {
    // `make` builds the effect on the drawing thread, where the GL context is current. `touch` is
    // called on the other thread with a running count, from which it picks the next operation.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Effect>(const RenderTarget&)> make;
        std::function<void(Effect&, int)> touch;
    };
    // Turns a plain factory into a `make`: the result sets the effect up for the target and hands
    // it back as an Effect. The factory is captured by value, as the closure outlives this call.
    auto made = [this](auto effect) {
        return [this, effect](const RenderTarget& target) {
            auto e = effect();
            prepare(*e, target);
            return std::static_pointer_cast<Effect>(e);
        };
    };
    // Walks over a grid of 7 x 5 points, from -0.6 to 0.6 across and -0.4 to 0.4 up. Every third
    // call starts a stroke and the two after it extend it; call 10, for example, drags to (0,
    // -0.4).
    auto strokes = [](Effect& e, int i) {
        const platform::Point p{static_cast<float>(i % 7) * 0.2f - 0.6f, static_cast<float>(i % 5) * 0.2f - 0.4f};
        if (i % 3 == 0)
            e.tapAtPoint(p);
        else
            e.dragToPoint(p);
    };
    const Case cases[] = {
        {"paint", [this](const RenderTarget& t) { return std::static_pointer_cast<Effect>(group("PaintEffect", t)); },
         [&](Effect& e, int i) {
             strokes(e, i);
             // With i a multiple of 4, i % 12 gives 0, 4 or 8, so clearing the layer is among the
             // operations mixed with the strokes.
             if (i % 4 == 0) select(dynamic_cast<MultiEffect&>(e), i % 12);
         }},
        {"freeze", [this](const RenderTarget& t) { return std::static_pointer_cast<Effect>(group("FlixelEffect", t)); },
         [&](Effect& e, int i) {
             strokes(e, i);
             // Multiples of 5 are even and odd in turn, so restart and toggle alternate.
             if (i % 5 == 0) select(dynamic_cast<MultiEffect&>(e), i % 2);
         }},
        {"time decay", [this](const RenderTarget& t) { return std::static_pointer_cast<Effect>(group("TimeDecayEffect", t)); },
         [&](Effect& e, int i) { select(dynamic_cast<MultiEffect&>(e), 7 + i % 2); }},
        {"trail", made([] { return std::make_shared<MotionBlurEffect>(); }),
         [](Effect& e, int i) { i % 2 ? e.tapAtPoint({}) : e.rotateBy(0, 0.01f * static_cast<float>(i % 9 - 4)); }},
        {"displaced trail", made([] { return std::make_shared<DisplacedBlurEffect>(); }),
         [&](Effect& e, int i) { i % 4 ? strokes(e, i) : e.dragDoneWithDx(0, 0); }},
        {"snapshots", made([] { return std::make_shared<SnapshotsEffect>(3, 3); }),
         [&](Effect& e, int i) { i % 6 ? strokes(e, i) : e.returnToMenu(); }},
        {"strobe", made([] { return std::make_shared<WangChungEffect>(); }),
         [](Effect& e, int i) { i % 2 ? e.tapAtPoint({}) : e.rotateBy(0, 0.01f * static_cast<float>(i % 9 - 4)); }},
        {"time-lapse", made([] { return std::make_shared<TimeLapseEffect>(); }),
         [](Effect& e, int i) { i % 3 ? e.tapAtPoint({}) : e.returnToMenu(); }},
        {"slow motion", made([] { return std::make_shared<SlowMotionEffect>(); }), [](Effect& e, int) { e.tapAtPoint({}); }},
    };
    setSolidSource(grey);
    for (const Case& c : cases) {
        RenderTarget target(64, 64);
        std::shared_ptr<Effect> effect = c.make(target);
        // The two atomics are the test's own link between the threads: `drawing` tells the toucher
        // to stop, `touches` tells the draw loop how far it has come.
        std::atomic<bool> drawing{true};
        std::atomic<int> touches{0};
        // Everything is captured by reference, so the thread has to be joined before the effect
        // and the flags leave scope at the end of the pass. A GL context is current per thread,
        // and this thread makes none current.
        std::thread mainThread([&] {
            for (int i = 0; drawing; ++i) {
                c.touch(*effect, i);
                // Stored after the touch has returned, so it counts finished operations only.
                touches = i + 1;
            }
        });
        // At least 60 draws, and as many as it takes the other thread to touch 20 times.
        for (int i = 0; i < 60 || (touches < 20 && i < 100000); ++i) drawFrame(*effect, target);
        drawing = false;
        mainThread.join();
        // Guards against an empty success: if the draw loop runs into its limit of 100000 before
        // 20 touches are done, the overlap was too small to prove much.
        EXPECT_GE(touches.load(), 20) << c.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
}

} // namespace
