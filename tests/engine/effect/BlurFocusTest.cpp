#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/effect/BlurGuide.h"
#include "engine/effect/CircleBlurEffect.h"
#include "engine/effect/LineBlurEffect.h"

namespace {

TEST(BlurGuide, FullAtTheTouchAndGoneASecondLater) {
    for (auto [t, white] : {std::pair{10.0f, 1.0f}, {10.5f, 0.5f}, {11.0f, 0.0f}, {30.0f, 0.0f}})
        EXPECT_NEAR(blurGuideWhite(10, t), white, 1e-6) << t;
    // Nothing has been touched yet at the start of the run.
    LineBlurEffect line;
    EXPECT_EQ(blurGuideWhite(line.touchTime(), line.t()), 0);
}

TEST(BlurFocus, PinchAndRotationReshapeTheBand) {
    struct Case {
        float angle, zoom;
        float x, y;
    };
    const float quarter = std::numbers::pi_v<float> / 2;
    // The normal (0, 1) turned clockwise by a quarter is (1, 0); a pinch out shortens it.
    for (Case c : {Case{0, 0, 0, 1}, Case{quarter, 0, 1, 0}, Case{0, std::log(2.0f), 0, 0.5f}, Case{0, -std::log(2.0f), 0, 2}}) {
        LineBlurEffect line;
        line.setup();
        line.rotateBy(c.angle, c.zoom);
        EXPECT_NEAR(line.blurDirection().x, c.x, 1e-5) << c.angle << " " << c.zoom;
        EXPECT_NEAR(line.blurDirection().y, c.y, 1e-5) << c.angle << " " << c.zoom;
    }
}

TEST(BlurFocus, PinchScalesTheCircleAndIgnoresTheAngle) {
    CircleBlurEffect circle;
    circle.setup();
    circle.rotateBy(1.0f, std::log(4.0f));
    EXPECT_NEAR(circle.blurZoom(), 0.25, 1e-6);
    circle.tapAtPoint({0.3f, -0.2f});
    EXPECT_FLOAT_EQ(circle.blurPoint().x, 0.3f);
    EXPECT_FLOAT_EQ(circle.touchTime(), circle.t());
}

} // namespace
