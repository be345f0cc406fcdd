#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/shape/space/BubblesEffect.h"
#include "effects/shape/space/CircleWithBackgroundEffect.h"
#include "effects/shape/space/FireworksEffect.h"
#include "effects/shape/space/OrbitEffect.h"
#include "effects/shape/space/SpaceProjection.h"
#include "engine/render/Numeric.h"
#include "tests/support/WarpFixture.h"

// What the scenes in space show, drawn over the coordinate picture into a target cleared to
// transparent black: the soft edges' fade, depth between the orbiting balls, the bursts'
// picture colours.

namespace {

using platform::Point;
constexpr float pi = std::numbers::pi_v<float>;

// Where a point of the scene lands in effect units under the scenes' perspective.
Point projected(const Mat4& projection, const Vec3& p, float maxX, float maxY) {
    const Vec4 clip = mat4MultiplyVec4(projection, {p[0], p[1], p[2], 1});
    return {clip[0] / clip[3] * maxX, clip[1] / clip[3] * maxY};
}

class SpacePixelsTest : public WarpTest {};

TEST_F(SpacePixelsTest, TheOvalIsOpaqueInTheMiddleAndFadesOutAtItsRim) {
    auto oval = make<CircleWithBackgroundEffect>(landscape);
    const DrawnFrame frame = draw(*oval);
    const float w = 2 * frame.maxX / 3, h = 2 * frame.maxY / 3;
    const std::optional<Point> middle = frame.shownAt({0, 0});
    ASSERT_TRUE(middle.has_value()) << "opaque picture in the middle";
    EXPECT_NEAR(middle->x, 0.5f, 0.03f);
    EXPECT_NEAR(middle->y, 0.5f, 0.03f);
    EXPECT_TRUE(frame.shownAt({0.4f * w, 0}).has_value()) << "still opaque inside half the oval";
    for (const Point rim : {Point{0.95f * w, 0}, Point{0, -0.93f * h}, Point{-0.95f * w, 0}})
        EXPECT_LT(frame.pixelAt(rim).b, 50) << rim.x << " " << rim.y;
    EXPECT_TRUE(frame.clearWhere([&](Point p) { return std::pow(p.x / w, 2) + std::pow(p.y / h, 2) > 1.05f; }))
        << "nothing outside the oval";
}

TEST_F(SpacePixelsTest, ASmallBallBehindTheMainBallIsHiddenAndInFrontCoversIt) {
    auto orbit = make<OrbitEffect>(landscape);
    const float maxX = 1.5f, maxY = 1;
    const Mat4 projection = spacePerspective(maxX, maxY, 20, spaceEyeDistance(false));
    struct Case {
        float s;     // sin 1.5 t of the small ball A
        bool front;  // cos 1.5 t > 0: A nearer than the main ball
    };
    for (const Case c : {Case{0.45f, false}, Case{0.25f, true}}) {
        const float angle = c.front ? std::asin(c.s) : pi - std::asin(c.s);
        orbit->setup();
        const DrawnFrame frame = draw(*orbit, angle / 1.5f - orbit->t());
        const Vec3 a = OrbitEffect::smallBallCentres(orbit->t())[0];
        ASSERT_EQ(a[2] > 0, c.front);
        const Point onScreen = projected(projection, a, maxX, maxY);
        ASSERT_LT(std::hypot(onScreen.x, onScreen.y), 0.4f) << "within the main ball's disc";
        const std::optional<Point> ball = frame.shownAt(onScreen), main = frame.shownAt({0, 0});
        ASSERT_TRUE(ball && main);
        // The middle of a ball shows the same place of the picture whichever ball it is; anywhere
        // else the main ball shows another.
        const float apart = std::abs(ball->x - main->x);
        if (c.front)
            EXPECT_LT(apart, 0.03f);
        else
            EXPECT_GT(apart, 0.2f);
    }
}

TEST_F(SpacePixelsTest, ABurstShowsThePicturesColoursLeftAndRight) {
    RandomGeneratorLock hold;
    randomSeed(5);
    auto fireworks = make<FireworksEffect>(landscape);
    draw(*fireworks);
    fireworks->tapAtPoint({0, 0.3f});
    DrawnFrame frame;
    for (int i = 0; i < 26; ++i) frame = draw(*fireworks, 0.1f);
    ASSERT_EQ(fireworks->fireworkCount(), 1u);
    ASSERT_FALSE(fireworks->fireworks().front().launching);
    // The picture's red grows to the right, its blue is full: a spark left of the burst reads a
    // lower red for its blue than one right of it, whatever the tint.
    double ratio[2] = {0, 0};
    int lit[2] = {0, 0};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgba p = frame.pixel(x, y);
            if (p.b < 20) continue;
            const Point at = frame.pointOfPixel(x, y);
            if (std::abs(at.x) < 0.05f) continue;
            const int side = at.x > 0 ? 1 : 0;
            ratio[side] += static_cast<double>(p.r) / p.b;
            ++lit[side];
            EXPECT_GT(at.y, -0.4f) << "sparks stay about the burst point";
        }
    ASSERT_GT(lit[0], 20);
    ASSERT_GT(lit[1], 20);
    EXPECT_LT(ratio[0] / lit[0] * 1.5, ratio[1] / lit[1]);
}

TEST_F(SpacePixelsTest, ABubbleIsOpaqueAtItsCentreAndClearAtItsRim) {
    auto bubbles = make<BubblesEffect>(landscape);
    std::array<BubblesEffect::Bubble, BubblesEffect::bubbleCount> all{};
    for (auto& b : all) b.pos = {0, BubblesEffect::popped, 10};
    all[19] = {{0, 0, 5}, 1, 0};
    bubbles->setBubbles(all);
    const DrawnFrame frame = draw(*bubbles);
    const float radius = 1 / std::tan(pi / 8) / 5 * frame.maxY;
    EXPECT_TRUE(frame.shownAt({0, 0}).has_value());
    EXPECT_TRUE(frame.shownAt({0.4f * radius, 0}).has_value()) << "the inner half is opaque";
    EXPECT_LT(frame.pixelAt({0.92f * radius, 0}).b, 60);
    EXPECT_TRUE(frame.clearWhere([&](Point p) { return std::hypot(p.x, p.y) > 1.05f * radius; }));
}

} // namespace
