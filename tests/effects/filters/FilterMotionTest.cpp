/*
 * Steps animated looks a fixed thirtieth of a second at a time and compares their motion state
 * with values worked out by hand. The fixture supplies a small picture and a 4 x 2 target; a test
 * prepares a look, runs frames() and then reads phase, threshold, hue or position. Touches come in
 * between: a tap sets the state and holds it, and the end of a drag passes a speed that carries it
 * on. Because the clock moves only through frames(), expected values follow from frame counts, 30
 * frames being one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "effects/filters/HueSelectEffect.h"
#include "effects/filters/HueShiftEffect.h"
#include "effects/filters/LitEmbossEffect.h"
#include "effects/filters/LumSelectEffect.h"
#include "effects/filters/RainbowEffect.h"
#include "effects/filters/ThresholdEffect.h"
#include "engine/render/Numeric.h"
#include "tests/effects/filters/FilterTestSupport.h"

// How the animated looks move on the effect clock (stepped by hand, 30 frames a second) and how
// touches and flicks change that motion.

namespace {

constexpr float frameSeconds = 1.0f / 30;

class FilterMotionTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so this one has
        // to stop by itself before it makes textures or targets.
        if (HasFatalFailure()) return;
        setColumns({{10, 20, 30, 255}, {200, 150, 100, 255}}, 2);
        target.emplace(4, 2);
    }
    void TearDown() override {
        // The target is released before the base tear-down, the reverse of the set-up order, so it
        // never outlives what the base class set up for it.
        target.reset();
        FilterTest::TearDown();
    }
    void frames(Effect& effect, int count) {
        for (int i = 0; i < count; ++i) drawFrame(effect, *target, frameSeconds);
    }
    // Optional so that it can be built after the base set-up has run, not when the fixture is
    // constructed.
    std::optional<RenderTarget> target;
};

TEST_F(FilterMotionTest, ThresholdSwingsBetweenBlackAndFullEveryHalfCycle) {
    ThresholdEffect threshold;
    prepare(threshold, *target);
    // Frames until the swing turns back: 1.5 s, give or take the frame it lands in.
    auto framesUntilTurn = [&] {
        // A turn is seen as a change in the sign of the speed. The limit of 60 frames exceeds the
        // expected 45, and -1 for no turn fails the range checks.
        const bool rising = threshold.thresholdVel() > 0;
        for (int i = 1; i <= 60; ++i) {
            frames(threshold, 1);
            if ((threshold.thresholdVel() > 0) != rising) return i;
        }
        return -1;
    };
    EXPECT_NEAR(framesUntilTurn(), 45, 1);
    EXPECT_FLOAT_EQ(threshold.threshold(), 1);
    frames(threshold, 15);
    // A full swing takes 1.5 s, so 15 frames, or half a second, bring it down by a third to about
    // 0.667. The remaining two thirds take the 30 frames checked next.
    EXPECT_NEAR(threshold.threshold(), 1 - 15 * frameSeconds / 1.5f, 1e-3f);
    EXPECT_NEAR(framesUntilTurn(), 30, 1);
    EXPECT_FLOAT_EQ(threshold.threshold(), 0);

    // A finger at the top sets it to 0 and holds it; a flick upwards swings it on.
    threshold.tapAtPoint({0, threshold.maxY()});
    frames(threshold, 10);
    EXPECT_FLOAT_EQ(threshold.threshold(), 0);
    threshold.dragDoneWithDx(0, -0.9f);
    frames(threshold, 10);
    // The flick's 0.9 a second over 10 frames, a third of a second, raises the held 0 to 0.3.
    EXPECT_NEAR(threshold.threshold(), 0.3f, 1e-4f);
}

TEST_F(FilterMotionTest, BrightnessSweepStartsAfreshEveryOneAndAHalfSeconds) {
    // A fixed seed makes the sweep's random choices the same on every run.
    randomSeed(4);
    LumSelectEffect sweep;
    prepare(sweep, *target);
    std::vector<float> starts;
    float lastStart = sweep.startTime();
    for (int i = 0; i < 200; ++i) {
        const float before = sweep.threshold();
        frames(sweep, 1);
        if (sweep.startTime() != lastStart) {
            lastStart = sweep.startTime();
            starts.push_back(lastStart);
            // A restart puts the height at the end the sweep leaves from: 0 when rising, 1 when
            // falling.
            EXPECT_EQ(sweep.threshold(), sweep.sweepDir() > 0 ? 0 : 1);
        } else if (i > 0) {
            // Between restarts it moves a frame's worth in its direction.
            EXPECT_NEAR(sweep.threshold() - before, sweep.sweepDir() * frameSeconds / 1.5f, 1e-4f);
        }
    }
    // 200 frames are about 6.7 s, and a sweep lasts at most 1.5 s plus a frame, about 1.53 s,
    // which leaves room for four restarts.
    ASSERT_GE(starts.size(), 4u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // A restart can only happen on a frame, so the gap is more than 1.5 s by up to one frame.
        EXPECT_GT(starts[i] - starts[i - 1], 1.5f);
        EXPECT_LE(starts[i] - starts[i - 1], 1.5f + frameSeconds + 1e-4f);
    }

    // A finger holds the sweep at its height.
    sweep.tapAtPoint({0, 0});
    // 90 frames are 3 s, twice a sweep's length, so a restart that ignored the finger would show.
    frames(sweep, 90);
    EXPECT_FLOAT_EQ(sweep.threshold(), 0.5f);
    // Ending the drag releases the hold even at zero speed, so the very next frame must move the
    // height.
    sweep.dragDoneWithDx(0, 0);
    frames(sweep, 1);
    EXPECT_NE(sweep.threshold(), 0.5f);
}

TEST_F(FilterMotionTest, LitEmbossLightBouncesInsideThePicture) {
    LitEmbossEffect relief;
    prepare(relief, *target);
    bool turnedX = false, turnedY = false;
    for (int i = 0; i < 300; ++i) {
        const float dx = relief.dx(), dy = relief.dy();
        frames(relief, 1);
        EXPECT_LE(std::fabs(relief.center().x), relief.maxX() + 1e-6f);
        EXPECT_LE(std::fabs(relief.center().y), relief.maxY() + 1e-6f);
        // The speed before the frame is compared with the speed after it; a bounce negates it
        // exactly, so no tolerance is needed. The flags latch, since a bounce may come on any of
        // the 300 frames.
        turnedX = turnedX || relief.dx() == -dx;
        turnedY = turnedY || relief.dy() == -dy;
    }
    EXPECT_TRUE(turnedX);
    EXPECT_TRUE(turnedY);
    relief.tapAtPoint({0.5f, -0.25f});
    frames(relief, 30);
    EXPECT_FLOAT_EQ(relief.center().x, 0.5f);
    EXPECT_FLOAT_EQ(relief.center().y, -0.25f);
    relief.dragDoneWithDx(0.3f, 0);
    frames(relief, 30);
    // One second at 0.3 moves the light from 0.5 to 0.8.
    EXPECT_NEAR(relief.center().x, 0.8f, 1e-4f);
}

TEST_F(FilterMotionTest, HueShiftTurnsWithTimeAndFollowsTheFinger) {
    struct Case {
        float vx, vy;
        platform::Point tap;
        float phase;
    };
    // A tap at x sets the phase to -2x without a hue vector, else along the vector.
    const Case cases[] = {{0, 0, {0.25f, 0.5f}, -0.5f}, {4, 0, {0.25f, 0.5f}, -0.5f}, {0, 4, {0.25f, 0.5f}, -1},
                          {4, -4, {0.25f, 0.5f}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy));
        auto shift = HueShiftEffect::withVector(c.vx, c.vy);
        prepare(*shift, *target);
        frames(*shift, 15);
        EXPECT_NEAR(shift->phase(), 1, 1e-4f);
        shift->tapAtPoint(c.tap);
        frames(*shift, 15);
        // The phase wraps into the six sextants of the hue circle, so -0.5 reads as 5.5 once
        // frames have run. It also has to stay put for those 15 frames while the finger is down.
        EXPECT_FLOAT_EQ(shift->phase(), c.phase < 0 ? c.phase + 6 : c.phase);
        // A flick keeps the colours turning at the flick's speed.
        shift->dragDoneWithDx(-0.5f, 0);
        // The same mapping turns a tap's position into a phase and a flick's speed into a phase
        // speed, so the two keep matching directions.
        EXPECT_FLOAT_EQ(shift->phaseVel(), shift->phaseForX(-0.5f, 0));
    }
}

TEST_F(FilterMotionTest, HueSelectStopsOnATapAndRunsAgainInTheMenu) {
    HueSelectEffect select;
    prepare(select, *target);
    frames(select, 15);
    EXPECT_NEAR(select.hue(), 1, 1e-4f);
    select.tapAtPoint({0, 0});
    frames(select, 15);
    EXPECT_NEAR(select.hue(), 1, 1e-4f);
    select.dragToPoint({1, 0});
    EXPECT_TRUE(select.stopped());
    select.returnToMenu();
    frames(select, 15);
    // The hue goes on from the held 1 and does not start again at 0: half a second adds 1 to give
    // 2.
    EXPECT_NEAR(select.hue(), 2, 1e-4f);
}

TEST_F(FilterMotionTest, RainbowDriftsAndATapSetsItsPhase) {
    RainbowEffect rainbow;
    prepare(rainbow, *target);
    frames(rainbow, 30);
    EXPECT_NEAR(rainbow.phase(), 0.2f, 1e-4f);
    rainbow.tapAtPoint({0.5f, 0});
    frames(rainbow, 30);
    // The tap gives -0.5 / 2 = -0.25, which wraps by 1 to 0.75 and holds for the whole second.
    EXPECT_FLOAT_EQ(rainbow.phase(), 0.75f);
    rainbow.dragDoneWithDx(-0.4f, 0);
    frames(rainbow, 15);
    // The flick's -0.4 becomes a phase speed of 0.2, so half a second adds 0.1.
    EXPECT_NEAR(rainbow.phase(), 0.85f, 1e-4f);
}

TEST_F(FilterMotionTest, FlicksWithoutAFiniteSpeedChangeNothing) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Effect>()> make;
        // The motion state a flick would change.
        std::function<std::vector<float>(Effect&)> state;
    };
    const Case cases[] = {
        {"hue shift", [] { return HueShiftEffect::withVector(4, 0); },
         [](Effect& e) { return std::vector<float>{static_cast<HueShiftEffect&>(e).phaseVel()}; }},
        {"threshold", [] { return std::make_shared<ThresholdEffect>(); },
         [](Effect& e) { return std::vector<float>{static_cast<ThresholdEffect&>(e).thresholdVel()}; }},
        {"lit emboss", [] { return std::make_shared<LitEmbossEffect>(); },
         [](Effect& e) {
             auto& relief = static_cast<LitEmbossEffect&>(e);
             return std::vector<float>{relief.dx(), relief.dy()};
         }},
        {"rainbow", [] { return std::make_shared<RainbowEffect>(); },
         [](Effect& e) { return std::vector<float>{static_cast<RainbowEffect&>(e).phaseVel()}; }},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Effect> effect = c.make();
        prepare(*effect, *target);
        for (const auto& [dx, dy] : {std::pair{nan, nan}, std::pair{inf, -inf}, std::pair{-inf, nan}}) {
            // The tap comes before the state is read, since a tap may itself stop the motion; what
            // is compared is then the flick's effect alone.
            effect->tapAtPoint({0.1f, 0.1f});
            const std::vector<float> before = c.state(*effect);
            effect->dragDoneWithDx(dx, dy);
            // This also catches a stored NaN, which compares unequal even to itself.
            EXPECT_EQ(c.state(*effect), before);
        }
        // A real flick does change it.
        effect->tapAtPoint({0.1f, 0.1f});
        const std::vector<float> before = c.state(*effect);
        // Both components are non-zero because the looks differ in the axis they follow: threshold
        // answers to y, hue shift with the vector 4, 0 to x.
        effect->dragDoneWithDx(0.7f, 0.6f);
        EXPECT_NE(c.state(*effect), before);
    }
}

} // namespace
