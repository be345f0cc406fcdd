/*
 * Calls the scenes' state functions with chosen times, angles and positions and compares the
 * results with geometry worked out by hand, without drawing. Static functions such as slots,
 * parade and ballCentre are checked by their return values alone; the effect objects are driven
 * through taps, drags and clock steps and then queried. The bubble tests depend on random draws,
 * so they hold the generator's lock and seed it before setup, and they set the extents before
 * tapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "effects/shape/space/AmigaBallEffect.h"
#include "effects/shape/space/Array3DEffect.h"
#include "effects/shape/space/BubblesEffect.h"
#include "effects/shape/space/JugglerEffect.h"
#include "effects/shape/space/Shuffle3DEffect.h"
#include "effects/shape/space/SimpleMindsEffect.h"
#include "engine/render/Numeric.h"

// The scenes' state without drawing: the array's slots, freeze and resume; the card fan; the
// bouncing ball's energy; the parade's period and fade; the bubbles' pop; the juggler's paths
// and flicks.

namespace {

using platform::Point;
constexpr float pi = std::numbers::pi_v<float>;

// Five layers of a three by three grid make 45 places; the four layers behind drop their centre,
// which leaves 41. Turning a layer keeps each copy's distance from the axis, so the same radii are
// expected at every angle: 0, 1.2 for a side and about 1.697 for a corner.
TEST(Array3DEffect, FortyOneCopiesInFiveLayersOnlyTheFrontOneWithItsCentre) {
    for (float angle : {0.0f, 0.7f, -2.5f}) {
        const auto slots = Array3DEffect::slots(angle);
        ASSERT_EQ(slots.size(), 41u);
        int centres = 0;
        std::set<float> depths;
        for (const Vec3& p : slots) {
            depths.insert(p[2]);
            if (std::hypot(p[0], p[1]) < 1e-5f) {
                ++centres;
                EXPECT_FLOAT_EQ(p[2], 0) << "only the front layer has its centre";
            } else {
                const float r = std::hypot(p[0], p[1]);
                EXPECT_TRUE(std::abs(r - 1.2f) < 1e-4f || std::abs(r - 1.2f * std::numbers::sqrt2_v<float>) < 1e-4f)
                    << "a side or a corner of the grid: " << r;
            }
        }
        EXPECT_EQ(centres, 1);
        // The set compares floats exactly, so all copies of a layer must have the very same depth;
        // a rounding difference would show up as an extra layer.
        EXPECT_EQ(depths, (std::set<float>{-12, -9, -6, -3, 0}));
        EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end(), [](const Vec3& a, const Vec3& b) { return a[2] < b[2]; }))
            << "back to front";
    }
    // A quarter turn takes the slot left of the back centre to the top.
    const Vec3 left = Array3DEffect::slots(pi / 2)[3];
    // The slot goes from (-1.2, 0) to (0, 1.2), so a positive angle turns the grid clockwise.
    EXPECT_NEAR(left[0], 0, 1e-5f);
    EXPECT_NEAR(left[1], 1.2f, 1e-5f);
}

TEST(Array3DEffect, ATapFreezesAtTheTappedDirectionAndReturningResumesItsOwnClock) {
    Array3DEffect array;
    array.advanceTime(1.5f, 1);
    const float stopped = array.ownTime();
    array.tapAtPoint({0, 1});
    EXPECT_FALSE(array.animated());
    EXPECT_FALSE(array.needInterFrames());
    // A tap straight up lies at pi / 2 counterclockwise, and the angle comes out negative because
    // positive angles turn clockwise here.
    EXPECT_NEAR(array.angle(), -pi / 2, 1e-5f);
    array.returnToMenu();
    EXPECT_TRUE(array.animated());
    EXPECT_TRUE(array.needInterFrames());
    EXPECT_FLOAT_EQ(array.ownTime(), stopped) << "the swing goes on from where its clock stopped";
}

TEST(Shuffle3DEffect, TheCardAnglesFanOutInPairsAndTheUprightCardComesLast) {
    const float s = 0.5f;
    const auto angles = Shuffle3DEffect::cardAngles(s);
    // With s = 0.5 the fan is 0.6, -0.6, 0.4, -0.4, 0.2, -0.2, 0: the widest pair first, each pair
    // mirrored.
    const float expected[7] = {1.2f * s, -1.2f * s, 0.8f * s, -0.8f * s, 0.4f * s, -0.4f * s, 0};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(angles[std::size_t(i)], expected[i], 1e-6f) << i;
    for (float a : Shuffle3DEffect::cardAngles(0)) EXPECT_EQ(a, 0);
}

TEST(Shuffle3DEffect, ATapTogglesTheSwingAndADragDoesNothing) {
    Shuffle3DEffect fan;
    EXPECT_TRUE(fan.needInterFrames());
    fan.tapAtPoint({0.2f, 0.1f});
    EXPECT_FALSE(fan.animated());
    EXPECT_FALSE(fan.needInterFrames());
    fan.dragToPoint({0.5f, 0.5f});
    EXPECT_FALSE(fan.animated());
    fan.tapAtPoint({0.2f, 0.1f});
    EXPECT_TRUE(fan.animated());
    fan.tapAtPoint({0.2f, 0.1f});
    fan.returnToMenu();
    EXPECT_TRUE(fan.animated());
}

// The 3000 steps cover 50 seconds. A wall hit is recognised by the change in phaseSpeed, so the
// count also proves that the spin turns. The bounds are checked after every step, on the ball's
// edge rather than its centre.
TEST(AmigaBallEffect, TheBounceNeverRisesAboveItsEnergyAndTheWallsTurnItsSpin) {
    AmigaBallEffect::Ball ball;
    ball.energy = 1.1f * ball.y;
    float highest = -10;
    int wallHits = 0;
    float spin = ball.phaseSpeed;
    for (int i = 0; i < 3000; ++i) {
        AmigaBallEffect::step(ball, 1.0f / 60, false, 1.5f, 1);
        highest = std::max(highest, ball.y);
        if (ball.phaseSpeed != spin) ++wallHits;
        spin = ball.phaseSpeed;
        ASSERT_GE(ball.y - ball.r, -0.9166666f - 1e-4f);
        ASSERT_LE(std::abs(ball.x) + ball.r, 1.5f + 1e-4f);
    }
    EXPECT_LE(highest, 0.6f + 0.05f) << "it never climbs above where it was let go";
    EXPECT_GT(wallHits, 2);
    // Carried by a finger it stays put; only the energy check runs.
    AmigaBallEffect::Ball held = ball;
    AmigaBallEffect::step(held, 0.5f, true, 1.5f, 1);
    EXPECT_EQ(held.x, ball.x);
    EXPECT_EQ(held.y, ball.y);
}

// The twelve distinct numbers let a picture be followed from place to place. One place a second
// brings each back after twelve seconds. The list runs from the farthest to the nearest, and only
// its first entry is faded: at 3.5 its alpha is 0.5.
TEST(SimpleMindsEffect, TheParadeRepeatsEveryTwelveSecondsAndTheFarthestFadesIn) {
    std::array<int, 12> images{};
    for (int i = 0; i < 12; ++i) images[std::size_t(i)] = 100 + i;
    for (float t : {0.0f, 0.25f, 3.5f, 7.75f}) {
        const auto now = SimpleMindsEffect::parade(t, 1.5f, images);
        const auto later = SimpleMindsEffect::parade(t + 12, 1.5f, images);
        ASSERT_EQ(now.size(), 12u);
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].image, later[i].image) << t << " " << i;
            EXPECT_NEAR(now[i].x, later[i].x, 1e-4f);
            EXPECT_NEAR(now[i].z, later[i].z, 1e-4f);
            EXPECT_EQ(now[i].alpha, i == 0 ? t - std::floor(t) : 1.0f);
        }
        EXPECT_TRUE(std::is_sorted(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.z < b.z; }));
    }
    // Across a whole second each picture keeps travelling: it takes up the next place.
    const auto a = SimpleMindsEffect::parade(2.9999f, 1.5f, images), b = SimpleMindsEffect::parade(3, 1.5f, images);
    // The nearest picture of the earlier moment has no next place, so the loop stops one short;
    // the new farthest one is left out of the comparison.
    for (std::size_t i = 0; i + 1 < 12; ++i) {
        EXPECT_EQ(b[i + 1].image, a[i].image);
        EXPECT_NEAR(b[i + 1].z, a[i].z, 1e-3f);
        EXPECT_NEAR(b[i + 1].x, a[i].x, 1e-3f);
    }
}

TEST(BubblesEffect, APoppedBubbleStartsAgainBelowWithAnotherPicture) {
    RandomGeneratorLock hold;
    randomSeed(7);
    BubblesEffect bubbles;
    bubbles.setup();
    auto all = bubbles.bubbles();
    all[19].pos = {0.5f, 0.2f, 6.4f};
    all[19].texture = 3;
    bubbles.setBubbles(all);
    bubbles.setExtents(1.5f, 1);
    // The tap's position on the bubble's plane: x z / (m0 maxX), y z / (m5 maxY).
    const float p = 1 / std::tan(pi / 8);
    // With p about 2.414 the bubble shows at (0.189, 0.075). Its radius there is about 0.377, so
    // the tap moved 0.8 to the right misses it.
    const Point onScreen{0.5f * p / 1.5f * 1.5f / 6.4f, 0.2f * p / 6.4f};
    EXPECT_EQ(BubblesEffect::bubbleAt(all, onScreen, 1.5f, 1), 19);
    EXPECT_EQ(BubblesEffect::bubbleAt(all, {onScreen.x + 0.8f, onScreen.y}, 1.5f, 1), -1);
    bubbles.tapAtPoint(onScreen);
    EXPECT_EQ(bubbles.bubbles()[19].pos[1], BubblesEffect::popped);
    // Popping only marks the height; the bubble starts again in rise, and a step of zero seconds
    // shows its new start before it has moved.
    bubbles.rise(0, 1.5f);
    const BubblesEffect::Bubble again = bubbles.bubbles()[19];
    // The view's lower edge at depth z is z / p, about 0.414 z below the middle, so -0.5 z is past
    // it.
    EXPECT_LT(again.pos[1], -0.5f * again.pos[2]) << "below the view";
    EXPECT_NE(again.texture, 3);
    EXPECT_GE(again.speed, 1);
    EXPECT_LE(again.speed, 3);
}

TEST(BubblesEffect, TheStateLineTellsWhereTheBubblesInViewShowAndHowManyPopped) {
    RandomGeneratorLock hold;
    randomSeed(7);
    BubblesEffect bubbles;
    bubbles.setup();
    std::array<BubblesEffect::Bubble, BubblesEffect::bubbleCount> all{};
    for (auto& b : all) b.pos = {0, BubblesEffect::popped, 10};
    all[4].pos = {0, 0, 8};
    // Half the effect's height up and a quarter of its width to the right on the screen.
    const float p = 1 / std::tan(pi / 8);
    all[19].pos = {0.25f * 1.5f * 6.4f / p, 0.5f * 6.4f / p, 6.4f};
    bubbles.setBubbles(all);
    bubbles.setExtents(1.5f, 1);
    // The radius: p / z of the height's two units.
    EXPECT_EQ(bubbles.stateDescription(), "popped=0 b4=0.5000,0.5000,0.1509 b19=0.6250,0.2500,0.1886")
        << "the popped ones are out of view";
    bubbles.tapAtPoint(BubblesEffect::shownAt(all[19], 1.5f, 1));
    bubbles.tapAtPoint({-1.4f, -0.9f});
    EXPECT_EQ(bubbles.stateDescription(), "popped=1 b4=0.5000,0.5000,0.1509") << "a tap beside every bubble pops none";
}

TEST(JugglerEffect, TheBallsStandOnTheirPathEvenlyApart) {
    const float maxX = 1.5f, maxY = 1;
    for (int k = 0; k < 12; ++k) {
        const float a = 0.5f * static_cast<float>(k);
        const Point c = JugglerEffect::ballCentre("circle", a, 0, 5, maxX, maxY);
        EXPECT_NEAR(std::hypot(c.x, c.y), 0.65f, 1e-5f);
        const Point e = JugglerEffect::ballCentre("figure 8", a, 0, 5, maxX, maxY);
        // The lemniscate of Bernoulli stood upright: (x^2 + y^2)^2 = y^2 - x^2.
        EXPECT_NEAR(std::pow(e.x * e.x + e.y * e.y, 2), e.y * e.y - e.x * e.x, 1e-5f);
        const Point l = JugglerEffect::ballCentre("lissajous", a, 0, 5, maxX, maxY);
        EXPECT_NEAR(l.x, 0.65f * maxX * std::cos(2.2f * a), 1e-5f);
        EXPECT_NEAR(l.y, 0.65f * maxY * std::sin(a), 1e-5f);
    }
    for (int i = 0; i < 6; ++i) {
        const Point c = JugglerEffect::ballCentre("circle", 0.3f, i, 6, maxX, maxY);
        // Six balls stand pi / 3 apart. The remainder brings the expected angle into atan2's
        // range: ball 3 is due at 3.44, which atan2 gives as -2.84.
        EXPECT_NEAR(std::atan2(c.y, c.x), std::remainder(0.3f + static_cast<float>(i) * pi / 3, 2 * pi), 1e-5f);
    }
}

// Only the part of the flick across the radius counts, positive when counterclockwise. From (0.5,
// 0) a flick of (0, 2) gives 2, while (2, 0) gives 0.
TEST(JugglerEffect, AFingerPointsTheFirstBallAndOnlyAFlickAcrossTheRadiusTurnsThem) {
    EXPECT_NEAR(JugglerEffect::flickSpeed({0.5f, 0}, 2, 0), 0, 1e-6f) << "straight out";
    EXPECT_NEAR(JugglerEffect::flickSpeed({0, 0.5f}, 0, -3), 0, 1e-6f) << "straight in";
    EXPECT_NEAR(JugglerEffect::flickSpeed({0.5f, 0}, 0, 2), 2, 1e-6f) << "along the circle";
    EXPECT_NEAR(JugglerEffect::flickSpeed({0, 0.5f}, 2, 0), -2, 1e-6f) << "clockwise";
    EXPECT_EQ(JugglerEffect::flickSpeed({0, 0}, 1, 1), 0) << "at the centre no direction";

    JugglerEffect juggler;
    EXPECT_EQ(juggler.angleVel(), 1);
    juggler.tapAtPoint({0, 0.4f});
    EXPECT_NEAR(juggler.angle(), pi / 2, 1e-6f);
    // The touch stops the turning, so the speed read after the drag can only come from the flick.
    EXPECT_EQ(juggler.angleVel(), 0);
    juggler.dragToPoint({-0.4f, 0});
    EXPECT_NEAR(juggler.angle(), pi, 1e-6f) << "a drag arrives as taps";
    // At (-0.4, 0) the circle runs downwards when turned counterclockwise, so a downward flick of
    // 1.5 gives a positive speed.
    juggler.dragDoneWithDx(0, -1.5f);
    EXPECT_NEAR(juggler.angleVel(), 1.5f, 1e-6f);
    // Taken as a flick, this would give 3; the speed staying at 1.5 shows that the first end used
    // up the touch.
    juggler.dragDoneWithDx(0, -3);
    EXPECT_NEAR(juggler.angleVel(), 1.5f, 1e-6f) << "a second end without a touch changes nothing";
}

} // namespace
