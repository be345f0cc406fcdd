#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effects/color/StrobeEffect.h"
#include "effects/time/DisplacedBlurEffect.h"
#include "effects/time/MotionBlurEffect.h"
#include "effects/time/MotionDetectorEffect.h"
#include "effects/time/TimeDecayEffect.h"
#include "effects/time/WangChungEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/RenderTexture.h"
#include "tests/effects/time/TimeEffectTest.h"

// The effects that keep a running picture of earlier frames.

namespace {

using TrailTest = TimeEffectTest;

constexpr Rgba black{0, 0, 0, 255};
constexpr Rgba white{255, 255, 255, 255};

TEST_F(TrailTest, TheHistoryMixesEachFrameInAndRestarts) {
    RenderTarget target(16, 16);
    auto trail = prepared<MotionBlurEffect>(target);
    enum class Before { nothing, tap, freeHistory, waitingPicture };
    struct Step {
        Rgba live;
        Before before;
        int shown;  // grey level of the picture shown
    };
    const Step steps[] = {
        {black, Before::nothing, 0},           // the first frame after set-up is the live picture
        {white, Before::nothing, 34},          // 0.135 of white
        {white, Before::nothing, 64},          // 0.135 + 0.865 x 0.135 = 0.252
        {black, Before::tap, 0},               // a tap restarts from the live picture
        {white, Before::nothing, 34},
        {white, Before::waitingPicture, 255},  // the waiting picture shows itself ...
        {white, Before::nothing, 64},          // ... and left the history as it was
        {black, Before::freeHistory, 0},       // a freed history restarts too
    };
    int index = 0;
    for (const Step& step : steps) {
        setSolidSource(step.live);
        environment->filler = step.before == Before::waitingPicture;
        if (step.before == Before::tap) trail->tapAtPoint({0, 0});
        if (step.before == Before::freeHistory) trail->blurTexture()->flush();
        drawFrame(*trail, target);
        EXPECT_NEAR(pixel(target, 8, 8).r, step.shown, 2) << "step " << index;
        ++index;
    }
}

TEST_F(TrailTest, ASecondEffectIsDrawnOverTheTrail) {
    RenderTarget target(16, 16);
    auto trail = prepared<MotionBlurEffect>(target);
    auto negative = StrobeEffect::withStrobe(false);
    negative->createShader();
    negative->setup();
    trail->effectMods()->setSecondEffect(negative);
    setSolidSource(black);
    drawFrameThroughPipeline(*trail, target);
    setSolidSource(white);
    drawFrameThroughPipeline(*trail, target);
    // The negative of a trail 0.135 white; the trail of a negative picture would be 0.865 white.
    EXPECT_NEAR(pixel(target, 8, 8).r, 255 - 34, 3);
}

TEST_F(TrailTest, TheMotionDetectorShowsChangeAsBlueOrRelief) {
    struct Case {
        int blue;
        Rgba still, moved;  // shown for an unchanged and for a changed picture
    };
    const Case cases[] = {{1, black, {0, 0, 255, 255}}, {0, {128, 128, 128, 255}, white}};
    for (const Case& c : cases) {
        RenderTarget target(16, 16);
        auto detector = MotionDetectorEffect::withBlue(c.blue);
        prepare(*detector, target);
        setSolidSource(black);
        drawFrame(*detector, target);
        EXPECT_TRUE(near(pixel(target, 8, 8), c.still, 2)) << pixel(target, 8, 8) << " blue " << c.blue;
        setSolidSource(white);
        drawFrame(*detector, target);
        EXPECT_TRUE(near(pixel(target, 8, 8), c.moved, 2)) << pixel(target, 8, 8) << " blue " << c.blue;
    }
}

TEST_F(TrailTest, ADragToTheCentreShrinksTheTrailStraightIn) {
    // The trail's first frame is the live picture drawn 0.05 in from every edge (5 pixels of
    // 200), moved along the circle (starting to the right) or towards the finger.
    struct Case {
        bool drag;
        platform::Point point;
        int left, right, bottom, top;  // blank columns and rows at each edge
    };
    const Case cases[] = {{true, {0, 0}, 5, 5, 5, 5}, {false, {}, 10, 0, 5, 5}, {true, {0, 1}, 5, 5, 10, 0}};
    setSolidSource(white);
    for (const Case& c : cases) {
        RenderTarget target(200, 200);
        auto trail = prepared<DisplacedBlurEffect>(target);
        if (c.drag) trail->dragToPoint(c.point);
        drawFrame(*trail, target);
        const std::vector<std::uint8_t> shown = target.readPixels();
        auto lit = [&](int x, int y) { return shown[(y * 200 + x) * 4] > 128; };
        int left = 0, right = 0, bottom = 0, top = 0;
        while (left < 100 && !lit(left, 100)) ++left;
        while (right < 100 && !lit(199 - right, 100)) ++right;
        while (bottom < 100 && !lit(100, bottom)) ++bottom;
        while (top < 100 && !lit(100, 199 - top)) ++top;
        const std::string label = c.drag ? "drag" : "circling";
        EXPECT_NEAR(left, c.left, 1) << label;
        EXPECT_NEAR(right, c.right, 1) << label;
        EXPECT_NEAR(bottom, c.bottom, 1) << label;
        EXPECT_NEAR(top, c.top, 1) << label;
    }
}

TEST_F(TrailTest, PinchesKeepTheTrailAndTheStrobeInRange) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float start, zoom, expected;
    };
    // The trail: weight - zoom / 5 within 0.04 to 0.25.
    const Case trailCases[] = {{0.25f, 1, 0.05f}, {0.25f, 2, 0.04f}, {0.04f, -5, 0.25f}, {0.135f, nan, 0.135f},
                               {0.135f, inf, 0.135f}, {0.135f, -inf, 0.135f}};
    for (const Case& c : trailCases) {
        MotionBlurEffect trail;
        trail.setWeight(c.start);
        trail.rotateBy(0.3f, c.zoom);
        EXPECT_NEAR(trail.weight(), c.expected, 1e-6) << c.start << " " << c.zoom;
    }
    // The strobe: duration + zoom / 3 within 0.04 to 0.25.
    const Case strobeCases[] = {{0.08f, 0.3f, 0.18f}, {0.08f, 3, 0.25f}, {0.08f, -3, 0.04f}, {0.08f, nan, 0.08f},
                                {0.08f, inf, 0.08f}};
    for (const Case& c : strobeCases) {
        WangChungEffect strobe;
        strobe.setup();
        strobe.rotateBy(0, c.zoom);
        EXPECT_NEAR(strobe.duration(), c.expected, 1e-6) << c.zoom;
    }
}

TEST_F(TrailTest, TimeDecayCapturesOnceADelayAndAtMostTenTimesASecondInMenus) {
    struct Case {
        bool fullScreen;
        double delay;
        const char* attributeName;
        int framesBetweenCaptures;  // at 32 frames a second
    };
    const Case cases[] = {{true, 0.25, "shape", 9},  {true, 0.01, "shape", 1},       {false, 0.01, "shape", 4},
                          {false, 0.25, "shape", 9}, {false, 0.01, "frameDelay", 1}};
    for (const Case& c : cases) {
        RenderTarget target(16, 16);
        auto decay = std::make_shared<TimeDecayEffect>();
        prepare(*decay, target, c.fullScreen);
        decay->setAttributeName(std::string(c.attributeName));
        decay->setAttributes({{"shape", 0}, {"speed1", 1}, {"frameDelay", c.delay}});
        std::vector<int> captures;
        for (int i = 0; i < 40; ++i) {
            const float before = decay->timer();
            drawFrame(*decay, target);
            if (decay->timer() != before) captures.push_back(i);
        }
        ASSERT_GE(captures.size(), 3u) << c.delay;
        for (std::size_t i = 1; i < captures.size(); ++i)
            EXPECT_EQ(captures[i] - captures[i - 1], c.framesBetweenCaptures)
                << "delay " << c.delay << (c.fullScreen ? " full screen" : " menu cell");
    }
}

TEST_F(TrailTest, TimeDecayDrawsTheLiveShapeOverTheFedBackPicture) {
    setSolidSource(white);
    // Shape 0, a rectangle of a third of the view in the middle; 7 is no shape.
    for (int shape : {0, 7}) {
        RenderTarget target(60, 60);
        auto decay = prepared<TimeDecayEffect>(target);
        decay->setAttributes({{"shape", shape}, {"speed1", 0}, {"frameDelay", 0.01}});
        for (int i = 0; i < 3; ++i) drawFrame(*decay, target);
        EXPECT_EQ(pixel(target, 30, 30).r > 128, shape == 0) << "shape " << shape;
        EXPECT_LT(pixel(target, 2, 2).r, 128) << "shape " << shape;
    }
}

} // namespace
