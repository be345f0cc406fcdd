/*
 * Drives each effect with the fixture's taps, drags, pinches and draws, then checks either its
 * getters or the picture it leaves. For a picture check, the coordinate each point should show is
 * computed again here and handed to showsEverywhere as a lambda; an empty result leaves that point
 * unasserted, which is how jumps, steep waves and places finer than a pixel are kept out. The
 * lambdas take positions in frame units, where landscape reaches 1.5 by 1, and mostly work in
 * picture coordinates from 0 to 1. State that enters a formula, such as the wave's phase, has to
 * match the moment of the draw, so gestures come first and the draw follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "effects/shape/warps/GlassTileEffect.h"
#include "effects/shape/warps/MythbustersEffect.h"
#include "effects/shape/warps/PolarPixelateEffect.h"
#include "effects/shape/warps/RainEffect.h"
#include "effects/shape/warps/RippleEffect.h"
#include "effects/shape/warps/SphereEffect.h"
#include "effects/shape/warps/TorvikEffect.h"
#include "effects/shape/warps/WavyEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "platform/runloop/TouchInput.h"
#include "tests/support/WarpFixture.h"

// The warps a fragment program computes over the plain quad: waves, shakes, the ripple, rain,
// glass blocks, the globe, the nested discs and the polar rings, checked through the coordinate
// picture against their formulas, and the state their touches and clocks drive.

namespace {

using platform::Point;

constexpr float pi = std::numbers::pi_v<float>;

// Stays from 0 to 1 below zero too, since floor rounds down: -0.25 gives 0.75, where fmod would
// give -0.25. Cells and wrapped pictures left of the origin rely on that.
float fractOf(float v) { return v - std::floor(v); }

// Near a jump of a piecewise formula a pixel's middle and the fragment may fall on different
// sides: nothing is asserted there.
bool nearJump(float v, float margin = 0.08f) {
    // Measures the distance to the nearest whole number, so callers scale their value until the
    // jumps fall on whole numbers. With the default margin 2.95 counts as near, its fraction being
    // above 0.92.
    const float f = fractOf(v);
    return f < margin || f > 1 - margin;
}

class ShaderWarpsTest : public WarpTest {};

TEST_F(ShaderWarpsTest, WavesDisplaceAlongTheSecondDirectionByTheirAmplitude) {
    // Wiggles across and compression along one axis, in both directions, small and large.
    for (int variant : {0, 2, 5, 8, 12}) {
        auto group = makeGroup("WavyEffect", landscape);
        auto wavy = std::dynamic_pointer_cast<WavyEffect>(group->effects()[static_cast<std::size_t>(variant)]);
        ASSERT_TRUE(wavy);
        // The variant whose phase and multipliers feed the formula must also be the one the group
        // draws.
        group->setCurrentEffect(wavy);
        // A tap sets the wave's speed to zero, so the phase read next still holds when the frame
        // is drawn. Without it the wave could move on between the two.
        tap(*group, {0.3f, 0.1f});
        const float phase = wavy->wavePos();
        const DrawnFrame frame = draw(*group);
        // The strength is scaled by the half width whichever way the wave pushes: 0.05 on a frame
        // with maxX 1.5 becomes 0.033 of the picture.
        const float amplitude = wavy->waveMult1() / frame.maxX;
        const Point dir1 = wavy->waveDir1() == 0 ? Point{1, 0} : Point{0, 1};
        const Point dir2 = wavy->waveDir2() == 0 ? Point{1, 0} : Point{0, 1};
        const float mult2 = wavy->waveMult2();
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            // The first direction picks the coordinate the sine runs along, the second the one it
            // shifts. When both are the same axis the picture is compressed and stretched; when
            // they differ it wiggles sideways.
            const float w = std::sin((q.x * dir1.x + q.y * dir1.y) * mult2 + phase) * amplitude;
            // Where the wave is steep a pixel's width moves the shown point by more than a texel.
            if (mult2 * amplitude > 2 && std::fabs(std::cos((q.x * dir1.x + q.y * dir1.y) * mult2 + phase)) > 0.5f)
                return std::nullopt;
            return Point{q.x + w * dir2.x, q.y + w * dir2.y};
        })) << "variant " << variant;
    }
}

TEST_F(ShaderWarpsTest, AFingerSetsTheWavePhaseAndAFlickItsSpeed) {
    struct Case {
        int dir1;
        Point tap, flick;
        float phase, speed;
    };
    // Phase and speed both take the component along the first direction, times -4 pi. With
    // direction 1 the tap at y 0.1 gives about -1.26 and the flick of 0.5 gives about -6.28; with
    // direction 0 the x values 0.3 and 0.2 count instead.
    for (const Case& c : {Case{1, {0.3f, 0.1f}, {0.2f, 0.5f}, -4 * pi * 0.1f, -4 * pi * 0.5f},
                          Case{0, {0.3f, 0.1f}, {0.2f, 0.5f}, -4 * pi * 0.3f, -4 * pi * 0.2f}}) {
        auto wavy = make<WavyEffect>(landscape, 0.05f, 80.0f, c.dir1, 0);
        EXPECT_FLOAT_EQ(wavy->waveVel(), WavyEffect::startSpeed);
        tap(*wavy, c.tap);
        EXPECT_FLOAT_EQ(wavy->wavePos(), c.phase);
        EXPECT_EQ(wavy->waveVel(), 0);
        wavy->dragDoneWithDx(c.flick.x, c.flick.y);
        EXPECT_FLOAT_EQ(wavy->waveVel(), c.speed);
        // Only the drag's own release flicks.
        wavy->dragDoneWithDx(5, 5);
        EXPECT_FLOAT_EQ(wavy->waveVel(), c.speed);
    }
}

TEST_F(ShaderWarpsTest, TheWavePhaseStaysWithinOneTurn) {
    auto wavy = make<WavyEffect>(landscape, 0.05f, 80.0f, 1, 0);
    wavy->dragDoneWithDx(0, 0);
    tap(*wavy, {0, 0});
    wavy->dragDoneWithDx(0, -3);  // 12 pi a second
    for (int i = 0; i < 20; ++i) {
        // At 12 pi a second, 0.37 s amounts to about 13.9 radians, more than two turns, so taking
        // off a single turn a frame would not keep the bound.
        draw(*wavy, 0.37f);
        EXPECT_LT(std::fabs(wavy->wavePos()), 2 * pi);
    }
    // A phase that never moved would pass the bound as well; this rules it out.
    EXPECT_NE(wavy->wavePos(), 0);
}

TEST_F(ShaderWarpsTest, AShakeLastsAQuarterSecondAndATapStartsOne) {
    // The expected curve is 0.1 sin(4 pi d): 0.125 s gives the peak of 0.1, and 0.25 s the zero at
    // the end. The times 0.3 and -0.1 lie outside the shake, where the bare sine would go on to
    // about -0.059 and -0.095 instead of resting at zero.
    for (const auto& [d, amplitude] : {std::pair{0.0f, 0.0f}, {0.125f, 0.1f}, {0.0625f, 0.1f * std::sin(pi / 4)},
                                       {0.25f, 0.0f}, {0.3f, 0.0f}, {-0.1f, 0.0f}}) {
        EXPECT_NEAR(MythbustersEffect::shakeAmplitude(d), amplitude, 1e-6f) << d;
    }
    auto shakes = make<MythbustersEffect>(landscape);
    draw(*shakes, 0.5f);
    EXPECT_FLOAT_EQ(shakes->timer(), 0.5f);
    // The shortest delay equals one shake's length of 0.25 s, and the longest adds two seconds to
    // it.
    EXPECT_GE(shakes->delay(), 0.25f);
    EXPECT_LE(shakes->delay(), 2.25f);
    draw(*shakes, 0.1f);
    tap(*shakes, {0, 0});
    // The clock stands at 0.5 + 0.1 = 0.6 when the tap comes, and the drag after it must leave the
    // timer alone.
    EXPECT_FLOAT_EQ(shakes->timer(), 0.6f);
    shakes->dragToPoint({1, 1});
    EXPECT_FLOAT_EQ(shakes->timer(), 0.6f);
}

TEST_F(ShaderWarpsTest, ARippleTappedAtTheCornerCentresThere) {
    auto ripple = make<RippleEffect>(landscape);
    EXPECT_EQ(ripple->center().x, 0.5f);
    draw(*ripple);
    // The ripple keeps its centre in picture coordinates, so the middle is 0.5 before any touch
    // and the frame's corner at 1.5, 1 becomes 1, 1.
    tap(*ripple, {1.5f, 1});
    EXPECT_FLOAT_EQ(ripple->center().x, 1);
    EXPECT_FLOAT_EQ(ripple->center().y, 1);
    const DrawnFrame frame = draw(*ripple, 0.2f);
    // Four radians a second over this draw's 0.2 s make 0.8; the remainder by a full turn changes
    // nothing at so small a value.
    const float phase = std::fmod(4 * 0.2f, 2 * pi);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        const Point d{q.x - 1, q.y - 1};
        const float r = std::max(std::hypot(d.x, d.y), 0.01f);
        // Close to the centre the rings are narrower than a pixel.
        if (r < 0.2f) return std::nullopt;
        // Dividing by r turns d into a unit direction, so the shift runs along the ray and stays
        // within 0.015 of the picture at any distance.
        const float w = std::sin(50 * r - phase) * 0.015f / r;
        return Point{q.x + d.x * w, q.y + d.y * w};
    }));
}

// Carries only an identity, by which an effect tells fingers apart; the place is passed beside it.
platform::Touch finger(std::uintptr_t identity) {
    platform::Touch touch;
    touch.identity = identity;
    return touch;
}

TEST_F(ShaderWarpsTest, RainDropsByItselfEveryQuarterOfARingsLife) {
    auto rain = make<RainEffect>(landscape);
    // Every slot is long past at set-up, so the first draw drops at once.
    draw(*rain, 0.01f);
    EXPECT_EQ(rain->currentWave(), 1);
    EXPECT_FLOAT_EQ(rain->start(0), 0.01f);
    std::vector<float> drops;
    int last = rain->currentWave();
    for (int i = 0; i < 300; ++i) {
        draw(*rain, 0.01f);
        // A drop shows as a change of the current slot, so the recorded time is that of the first
        // frame after the interval has run out. That is why the gaps below may be off by one frame
        // of 0.01 s.
        if (rain->currentWave() != last) drops.push_back(rain->t());
        last = rain->currentWave();
    }
    // Three seconds hold five intervals of 0.586 s; four recorded drops are enough to check the
    // spacing.
    ASSERT_GE(drops.size(), 4u);
    EXPECT_NEAR(drops[0] - 0.01f, 0.5859375f, 0.011f);
    for (std::size_t i = 1; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - drops[i - 1], 0.5859375f, 0.011f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_LE(std::fabs(rain->center(k).x), 1);
        EXPECT_LE(std::fabs(rain->center(k).y), 1);
    }
    // Drops that fall by themselves go round slots 0 to 3 and leave the fifth untouched.
    EXPECT_EQ(rain->start(4), RainEffect::neverStarted);
}

TEST_F(ShaderWarpsTest, FingersDropRainUntilTheMenuAndAFifthReusesTheOldestSlot) {
    auto rain = make<RainEffect>(landscape);
    draw(*rain, 0.01f);
    const Point points[] = {{0.1f, 0.2f}, {-0.3f, 0.4f}, {0.5f, -0.6f}, {-0.7f, -0.8f}, {0.9f, 0.9f}};
    for (int i = 0; i < 5; ++i) {
        rain->touch(finger(std::uintptr_t(i + 1)), points[i]);
        draw(*rain, 0.01f);
    }
    // The first finger ends the automatic rain; otherwise its drops would take slots among the
    // fingers' and upset the order checked below.
    EXPECT_FALSE(rain->raining());
    // The first drop fell by itself in slot 0; the fingers took 1, 2, 3, then 0, and the fifth
    // finger the oldest ring's slot, the first finger's.
    EXPECT_FLOAT_EQ(rain->center(2).x, -0.3f);
    EXPECT_FLOAT_EQ(rain->center(3).y, -0.6f);
    EXPECT_FLOAT_EQ(rain->center(0).x, -0.7f);
    EXPECT_FLOAT_EQ(rain->center(1).x, 0.9f);
    EXPECT_EQ(rain->currentWave(), 2);
    // Nothing falls by itself now, however long.
    const int next = rain->currentWave();
    // Ten seconds would hold some seventeen automatic drops.
    for (int i = 0; i < 10; ++i) draw(*rain, 1);
    EXPECT_EQ(rain->currentWave(), next);
    rain->returnToMenu();
    draw(*rain, 0.01f);
    EXPECT_TRUE(rain->raining());
    // Leaving to the menu lets a drop fall on the very next draw, so the slot moves on by exactly
    // one, here from 2 to 3.
    EXPECT_EQ(rain->currentWave(), (next + 1) % 4);
}

TEST_F(ShaderWarpsTest, GlassCellsShowTheirContentTwiceAtHalfSize) {
    auto glass = make<GlassTileEffect>(landscape);
    draw(*glass);
    tap(*glass, {0.4f, -0.3f});
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*glass, condition);
        // The size of a cell in picture coordinates, for the starting grid of 10. On a frame of
        // 1.5 by 1 it is 0.067 by 0.1, which is 0.2 by 0.2 in frame units, so the cells look
        // square.
        const Point g{1 / (frame.maxX * 10), 1 / (frame.maxY * 10)};
        const Point o = glass->offset();
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            const Point c{(q.x + o.x) / g.x, (q.y + o.y) / g.y};
            // The content jumps at the middle of a cell as well as at its edges, hence the doubled
            // value.
            if (nearJump(2 * c.x, 0.12f) || nearJump(2 * c.y, 0.12f)) return std::nullopt;
            // At cell position 3.3 the doubled fraction is 0.6 and at 3.8 it is 0.6 again, so both
            // show position 3.6: each half of the cell holds the whole cell.
            return Point{(fractOf(2 * c.x) + std::floor(c.x)) * g.x - o.x, (fractOf(2 * c.y) + std::floor(c.y)) * g.y - o.y};
        }));
    }
}

TEST_F(ShaderWarpsTest, PinchesKeepTheGlassGridWithinTwoAndFourHundredCells) {
    auto glass = make<GlassTileEffect>(landscape);
    EXPECT_EQ(glass->grid(), 10);
    // The rows build on one another, as the grid goes from 10 to 5, 2, 400 and 400. The last one
    // shows that a small pinch cannot push past a limit already reached.
    for (const auto& [zoom, grid] : {std::pair{0.5f, 5.0f}, {1000.0f, 2.0f}, {-1000.0f, 400.0f}, {-0.3f, 400.0f}}) {
        glass->rotateBy(0, zoom);
        EXPECT_FLOAT_EQ(glass->grid(), grid) << zoom;
    }
}

TEST_F(ShaderWarpsTest, TheGlobeShowsTheMiddleAtItsCentreAndNothingOutsideItsDisc) {
    auto globe = make<SphereEffect>(landscape);
    const DrawnFrame frame = draw(*globe);
    EXPECT_TRUE(frame.clearWhere([](Point p) { return std::hypot(p.x, p.y) > 1.03f; }));
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        // Halving puts the rim at 0.5, where asin(2r) reaches its end. The small addition keeps
        // the division by r below from meeting zero at the centre.
        Point q{p.x / 2, p.y / 2};
        const float r = std::hypot(q.x, q.y) + 0.0001f;
        // Toward the rim the picture is squeezed finer than a pixel.
        if (r > 0.4f) return std::nullopt;
        const float s = std::asin(2 * r) / r;
        // The picture repeats round the globe, so coordinates wrap: at q.x = 0.4 the sum is about
        // 1.74 and the point shows 0.74.
        return Point{fractOf(q.x * s * 2 / frame.maxX + 0.5f), fractOf(q.y * s * 2 / frame.maxY + 0.5f)};
    }));
    const std::optional<Point> centre = frame.shownAt({0, 0});
    ASSERT_TRUE(centre);
    // The globe magnifies twice: the pixel's middle lies a texel or two off the centre.
    EXPECT_NEAR(centre->x, 0.5f, 0.04f);
    EXPECT_NEAR(centre->y, 0.5f, 0.04f);
    EXPECT_TRUE(globe->flags() & SphereEffect::flagShowsZoomAdjustment);
}

TEST_F(ShaderWarpsTest, TheGlobeStandsStillWhileHeldAndSpinsAsFlicked) {
    auto globe = make<SphereEffect>(landscape);
    draw(*globe, 0.25f);
    EXPECT_FLOAT_EQ(globe->phase(), 0.25f);
    tap(*globe, {0.2f, 0});
    draw(*globe, 1);
    EXPECT_FLOAT_EQ(globe->phase(), 0.25f);
    globe->dragToPoint({0.1f, 0});
    // Dragging left from 0.2 to 0.1 adds 0.1 to the held phase of 0.25. The flick below follows
    // the same sign, so -0.5 gives a speed of 0.5.
    EXPECT_FLOAT_EQ(globe->phase(), 0.35f);
    globe->dragDoneWithDx(-0.5f, 0);
    EXPECT_FLOAT_EQ(globe->phaseSpeed(), 0.5f);
    // Zoom is multiplied by exp(-change) and kept from 0.5 to 10: the first pinch doubles 2 to 4,
    // the next two run into the limits.
    for (const auto& [change, zoom] : {std::pair{-std::log(2.0f), 4.0f}, {-10.0f, 10.0f}, {10.0f, 0.5f}}) {
        globe->rotateBy(0.1f, change);
        EXPECT_NEAR(globe->zoom(), zoom, 1e-5f) << change;
    }
    // Three turns of 0.1 add up, whatever limit the zoom met in the same calls.
    EXPECT_FLOAT_EQ(globe->rotation(), 0.3f);
}

TEST_F(ShaderWarpsTest, NestedDiscsShowTheMiddleAtTheCentreAndBlackBeyondTheirRim) {
    auto torvik = make<TorvikEffect>(landscape);
    const DrawnFrame frame = draw(*torvik);
    const std::optional<Point> centre = frame.shownAt({0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 0.5f, 0.02f);
    EXPECT_NEAR(centre->y, 0.5f, 0.02f);
    int black = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Point p = frame.pointOfPixel(x, y);
            // Only the sides and corners lie this far out, as landscape is just 1 high. Unlike the
            // globe's surroundings they must be opaque black, not clear.
            if (std::hypot(p.x, p.y) < 1.34f) continue;
            const Rgba pixel = frame.pixel(x, y);
            EXPECT_EQ(pixel.b, 0) << x << " " << y;
            EXPECT_EQ(pixel.a, 255) << x << " " << y;
            ++black;
        }
    // Makes sure the loop met such pixels at all.
    EXPECT_GT(black, 100);
}

TEST_F(ShaderWarpsTest, PolarRingsAreConstantAlongEveryRay) {
    auto polar = make<PolarPixelateEffect>(landscape);
    polar->setGrid(4.4f);
    tap(*polar, {0.2f, -0.1f});
    const DrawnFrame frame = draw(*polar, 0.25f);
    // The grid of 4.4 is drawn as 4 rings a unit, and the rings have moved by the 0.25 s drawn,
    // which leaves an offset of 0.75.
    const float grid = 4, offset = 0.75f;
    const Point c = polar->center();
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point d{p.x - c.x, p.y - c.y};
        const float r = std::max(std::hypot(d.x, d.y), 0.01f);
        if (nearJump(r * grid + offset, 0.1f) || r < 0.1f) return std::nullopt;
        // Each point shows the outer edge of its ring along its own ray. At r = 0.5 the sum is
        // 2.75, rounded up to 3, and (3 - 0.75) / 4 gives 0.5625, the same for every r down to
        // 0.3125.
        const float ring = (std::ceil(r * grid + offset) - offset) / grid;
        const Point shown{c.x + d.x * ring / r, c.y + d.y * ring / r};
        // Near the frame's edge the ring's outer edge may lie outside the picture, where this
        // formula says nothing.
        if (std::fabs(shown.x) > frame.maxX || std::fabs(shown.y) > frame.maxY) return std::nullopt;
        return pictureCoordinateOf(shown, frame.maxX, frame.maxY);
    }));
}

TEST_F(ShaderWarpsTest, PolarRingsAreCountedInWholeNumbersAndNeverFewerThanOne) {
    auto polar = make<PolarPixelateEffect>(landscape);
    EXPECT_EQ(polar->roundedGrid(), 20);
    polar->setGrid(2.4f);
    EXPECT_EQ(polar->roundedGrid(), 2);
    polar->rotateBy(0, 100);
    // The limits bind the stored grid itself, at 1 and at 400, so the count rounded from it cannot
    // reach zero.
    EXPECT_EQ(polar->grid(), 1);
    polar->rotateBy(0, -100);
    EXPECT_EQ(polar->grid(), 400);
}

} // namespace
