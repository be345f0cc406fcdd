/*
 * Checks of the 3D warps, which run an effect by explicit time steps and compare its state, or the
 * pixels it draws, with values worked out by hand. State checks feed small time steps through
 * advance or draw and read speed, angle, path, mesh or timer. Picture checks render a frame and
 * ask which picture coordinate each point shows. A tap stands for a finger going down and holding;
 * dragDoneWithDx is its release, so the order of tap, time steps and release decides what the
 * later checks expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "effects/shape/warps/BlackHoleEffect.h"
#include "effects/shape/warps/MarbleRollEffect.h"
#include "effects/shape/warps/TunnelEffect.h"
#include "effects/shape/warps/TunnelPath.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "engine/render/Numeric.h"
#include "tests/support/WarpFixture.h"

// The 3D warps: the tunnels' flight, path and walls, the marble's roll, and the black hole's
// cycle of reset, fade-in and collapse.

namespace {

using platform::Point;

constexpr float pi = std::numbers::pi_v<float>;

// Wraps into 0 to 1 for negative values too: -0.25 gives 0.75, where std::fmod would keep the sign
// and give -0.25.
float fractOf(float v) { return v - std::floor(v); }

// Zero when the two vectors are parallel, positive when b lies counterclockwise of a. The flick,
// wall and mesh checks rest on this sign and zero.
float cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

class TunnelsAndBlackHoleTest : public WarpTest {
protected:
    // Raises the frame number before each step, because an effect ignores a number it has already
    // seen. Time would stand still if two steps shared one.
    void advance(Effect& effect, float dt) { effect.advanceTime(dt, ++frame); }
    std::int64_t frame = 1000;
};

TEST_F(TunnelsAndBlackHoleTest, AHeldFingerStopsTheTunnelWithinSixSecondsAndReleaseSpeedsItBack) {
    auto tunnel = make<TunnelEffect>(landscape);
    EXPECT_EQ(tunnel->speed(), 0);
    // Speed changes by one unit a second, so 180 steps of 1/30 s bring it near the maximum. The
    // tolerance is for the rounding of the summed steps; the extra second that follows pushes it
    // into the cap, where an exact comparison holds.
    for (int i = 0; i < 6 * 30; ++i) advance(*tunnel, 1.0f / 30);
    EXPECT_NEAR(tunnel->speed(), TunnelEffect::maxSpeed, 1e-3f);
    advance(*tunnel, 1);
    EXPECT_EQ(tunnel->speed(), TunnelEffect::maxSpeed);
    tap(*tunnel, {0.5f, 0.5f});
    for (int i = 0; i < 3 * 30; ++i) advance(*tunnel, 1.0f / 30);
    EXPECT_NEAR(tunnel->speed(), 3, 1e-3f);
    // A frame number seen already does not move the clock again.
    const float zOffset = tunnel->zOffset();
    // Uses the current number without raising it, so the full second passed here must be dropped.
    tunnel->advanceTime(1, frame);
    EXPECT_EQ(tunnel->zOffset(), zOffset);
    // One step more than three seconds, so that rounding cannot leave a tiny speed above the exact
    // zero expected next.
    for (int i = 0; i < 3 * 30 + 1; ++i) advance(*tunnel, 1.0f / 30);
    EXPECT_EQ(tunnel->speed(), 0);
    tunnel->dragDoneWithDx(0, 0);
    advance(*tunnel, 2);
    EXPECT_FLOAT_EQ(tunnel->speed(), 2);
}

TEST_F(TunnelsAndBlackHoleTest, AFlickSpinsThePaperExceptFromTheCentre) {
    struct Case {
        Point finger, flick;
        float spin;
    };
    // The spin is the part of the flick at right angles to the finger's direction from the centre:
    // cross(finger, flick) divided by the finger's distance. For finger (0, 0.5) and flick (1, 0)
    // that is -0.5 / 0.5 = -1. A finger on the centre, or 1e-9 from it, has no usable direction
    // and must give 0 rather than a huge or undefined value.
    for (const Case& c : {Case{{0, 0}, {1, 1}, 0}, Case{{1e-9f, 0}, {0, 3}, 0}, Case{{1, 0}, {0, 2}, 2},
                          Case{{0, 0.5f}, {1, 0}, -1}, Case{{0.6f, 0.8f}, {0.8f, -0.6f}, -1}}) {
        auto tunnel = make<TunnelEffect>(landscape);
        tap(*tunnel, c.finger);
        EXPECT_FLOAT_EQ(tunnel->angle(), std::atan2(c.finger.y, c.finger.x));
        tunnel->dragDoneWithDx(c.flick.x, c.flick.y);
        EXPECT_NEAR(tunnel->angleVel(), c.spin, 1e-6f) << c.finger.x << " " << c.finger.y;
        // Only a release after a touch flicks.
        tunnel->dragDoneWithDx(5, 5);
        EXPECT_NEAR(tunnel->angleVel(), c.spin, 1e-6f);
    }
}

TEST_F(TunnelsAndBlackHoleTest, TheFirstDrawMakesTheWholePathAndTravelExtendsIt) {
    auto tunnel = make<TunnelEffect>(landscape);
    draw(*tunnel);
    const TunnelPath& path = tunnel->path();
    // After the first draw the window holds points 0 to points - 1, and step is the index of the
    // next point to make.
    for (int i = 0; i < TunnelPath::points; ++i) {
        EXPECT_FLOAT_EQ(path.x[i], TunnelPath::farPoint(i).x) << i;
        EXPECT_FLOAT_EQ(path.y[i], TunnelPath::farPoint(i).y) << i;
    }
    EXPECT_EQ(path.step, TunnelPath::points);
    for (int i = 0; i < 30; ++i) draw(*tunnel, 1.0f / 30);  // half a unit a second at the most
    EXPECT_EQ(path.step, TunnelPath::points);
    for (int i = 0; i < 60; ++i) draw(*tunnel, 1.0f / 30);
    EXPECT_GT(path.step, TunnelPath::points);
    // The path is a sliding window: once step has grown, its first entry is far point step -
    // points. The offset checked below stays within one segment, since each segment passed is
    // traded for a new point.
    EXPECT_FLOAT_EQ(path.x[0], TunnelPath::farPoint(path.step - TunnelPath::points).x);
    EXPECT_GE(tunnel->zOffset(), 0);
    EXPECT_LT(tunnel->zOffset(), TunnelPath::segmentLength);
}

TEST_F(TunnelsAndBlackHoleTest, AThreeSidedTunnelShowsThreeWallsPaperedEightTimesAroundAndADarkFarEnd) {
    auto group = makeGroup("Tunnel2Effect", landscape);
    ASSERT_EQ(group->effects().size(), 4u);
    int sides[4];
    for (int i = 0; i < 4; ++i) sides[i] = std::dynamic_pointer_cast<TunnelEffect>(group->effects()[i])->sides();
    EXPECT_EQ((std::array{sides[0], sides[1], sides[2], sides[3]}), (std::array{4, 3, 5, 6}));
    auto tunnel = std::dynamic_pointer_cast<TunnelEffect>(group->effects()[1]);
    group->setCurrentEffect(tunnel);
    // The wall geometry below takes rays from the view's centre straight to a centred triangle, so
    // it needs this path in place before the draw.
    tunnel->setPath(TunnelPath{}, 0);
    const DrawnFrame frame = draw(*group);
    int checked = 0;
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        if (std::hypot(p.x, p.y) < 0.3f) return std::nullopt;
        const Point direction{p.x, p.y};
        // The wall the view's ray meets, between corners m and m + 1, and how far along it.
        const float phi = fractOf(std::atan2(p.y, p.x) / (2 * pi)) * 3;
        // Straight up, the angle is a quarter turn, so phi is 0.75 and m is 0: the wall from
        // corner (1, 0) to (-0.5, 0.866).
        const int m = static_cast<int>(phi);
        const Point a{std::cos(2 * pi * m / 3), std::sin(2 * pi * m / 3)};
        const Point b{std::cos(2 * pi * (m + 1) / 3), std::sin(2 * pi * (m + 1) / 3)};
        const Point edge{b.x - a.x, b.y - a.y};
        // Solves for the point a + s * edge that is parallel to the ray. Straight up this is -1 /
        // -1.5, so s is 0.667 and the point is (0, 0.577).
        const float s = cross(direction, a) / cross(edge, direction);
        // Close to a corner a small error would pick the neighbouring wall, so those samples are
        // left out.
        if (s < 0.05f || s > 0.95f) return std::nullopt;
        // Walls far enough to dim are not asserted on (they read back as no picture).
        if (!frame.shownAt(p)) return std::nullopt;
        ++checked;
        const float u = 0.5f + 8 * (static_cast<float>(m) + s) / 3;
        const std::optional<Point> shown = frame.shownAt(p);
        // Only the coordinate around the tunnel is predicted; the one along it is copied from the
        // frame and so matches itself.
        return Point{fractOf(u), shown->y};
    }));
    // Guards against a pass in which the skips above left nothing to compare.
    EXPECT_GT(checked, 500);
    // Down the middle the walls are near the far end of the depth range: dark.
    const Rgba centre = frame.pixelAt({0, 0});
    EXPECT_LT(centre.b, 100);
}

// The first effect background is the loaded tunnel, drawn as it shows itself.
TEST_F(TunnelsAndBlackHoleTest, TheFirstEffectBackgroundShowsTheLoadedTunnel) {
    // The registry is shared between tests, so it is emptied before the tunnel is added and again
    // at the end.
    Effect::resetRegistriesForTesting();
    auto tunnel = make<TunnelEffect>(landscape);
    tunnel->addEffect();
    const DrawnFrame itself = draw(*tunnel);
    auto background = Background::createBackgroundFromString("EffectBackground(TunnelEffect)");
    ASSERT_TRUE(background);
    resize(*background, landscape, true);
    const DrawnFrame behind = draw(*background);
    EXPECT_EQ(behind.rgba, itself.rgba);
    Effect::resetRegistriesForTesting();
}

TEST_F(TunnelsAndBlackHoleTest, TheMarbleTurnsAtTheRollingSpeedAndStandsStillAtNone) {
    auto marble = make<MarbleRollEffect>(landscape);
    // The speed rises first and the new speed then moves the ball: 0.5 after half a second, times
    // 0.5 s, is a turn of 0.25.
    draw(*marble, 0.5f);
    EXPECT_FLOAT_EQ(marble->speed(), 0.5f);
    const Mat4 turned = mat4MakeXRotation(0.25f);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(marble->ballMatrix()[i], turned[i], 1e-5f) << i;
    EXPECT_NEAR(marble->paperOffset(), std::fmod(-0.25f, 1.0f), 1e-5f);
    tap(*marble, {0, 0});
    for (int i = 0; i < 7; ++i) draw(*marble, 1);
    EXPECT_EQ(marble->speed(), 0);
    const Mat4 still = marble->ballMatrix();
    const float paper = marble->paperOffset();
    draw(*marble, 1);
    EXPECT_EQ(marble->ballMatrix(), still);
    EXPECT_EQ(marble->paperOffset(), paper);
    marble->dragDoneWithDx(0, 0);
    draw(*marble, 1);
    EXPECT_FLOAT_EQ(marble->speed(), 1);
    EXPECT_NE(marble->ballMatrix(), still);
}

TEST_F(TunnelsAndBlackHoleTest, TheHoleDrawsEveryPointStraightInAndKeepsOneOnIt) {
    BlackHoleEffect::Mesh mesh = BlackHoleEffect::regularMesh(1.5f, 1);
    EXPECT_EQ(mesh[0][0].x, -1.5f);
    EXPECT_EQ(mesh[15][15].y, 1);
    // A copy, not a reference, since flow moves the mesh points in place.
    const Point hole = mesh[5][7];
    const BlackHoleEffect::Mesh before = mesh;
    EXPECT_FALSE(BlackHoleEffect::flow(mesh, hole, 0.1f));
    // The point on the hole has no direction to move in; dividing by its zero distance would give
    // NaN.
    EXPECT_EQ(mesh[5][7].x, hole.x);
    EXPECT_EQ(mesh[5][7].y, hole.y);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            if (i == 5 && j == 7) continue;
            const Point a = before[i][j], b = mesh[i][j];
            // The closest neighbours are 2/15, about 0.133, away, so a full step of 0.1 never
            // overshoots the hole.
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 0.1f, 1e-5f);
            // Straight toward the hole.
            EXPECT_NEAR(cross({b.x - a.x, b.y - a.y}, {hole.x - a.x, hole.y - a.y}), 0, 1e-5f);
        }
    BlackHoleEffect::Mesh gathered{};
    for (auto& column : gathered) column.fill({0.1f, 0.1f});
    // These points start about 0.141 from the hole and end about 0.041 from it, which counts as
    // gathered; the spread mesh above returned false.
    EXPECT_TRUE(BlackHoleEffect::flow(gathered, {0, 0}, 0.1f));
}

TEST_F(TunnelsAndBlackHoleTest, TheBlackHoleCyclesThroughResetFadeAndCollapseWhateverTheTaps) {
    auto hole = make<BlackHoleEffect>(landscape);
    draw(*hole);
    EXPECT_TRUE(hole->fading());
    EXPECT_EQ(hole->timer(), 0);
    const BlackHoleEffect::Mesh regular = BlackHoleEffect::regularMesh(1.5f, 1);
    EXPECT_EQ(hole->mesh(), regular);
    int resets = 0;
    float lastTimer = hole->timer();
    for (int i = 0; i < 400; ++i) {
        // Taps in the first seconds only: from then the mesh must gather and start again.
        if (i < 40 && i % 10 == 0) tap(*hole, {randomFloat() * 3 - 1.5f, randomFloat() * 2 - 1});
        draw(*hole, 0.1f);
        // The timer holds the time of the last reset, so a change marks a new cycle. The first
        // reset, at time 0, is not counted.
        if (hole->timer() != lastTimer) {
            ++resets;
            lastTimer = hole->timer();
            EXPECT_TRUE(hole->fading());
        }
        if (hole->fading()) {
            EXPECT_LE(hole->t() - hole->timer(), BlackHoleEffect::fadeLength + 1e-4f);
        }
        for (const auto& column : hole->mesh())
            for (const Point& p : column) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_GE(resets, 2);
}

TEST_F(TunnelsAndBlackHoleTest, AfterAResetTheFreshPictureFadesInOverASecond) {
    auto hole = make<BlackHoleEffect>(landscape);
    draw(*hole);
    const DrawnFrame half = draw(*hole, 0.5f);
    const Rgba middle = half.pixel(half.width / 2, half.height / 2);
    EXPECT_NEAR(middle.b, 128, 3);
    // Halfway through the fade, blue is half of 255 while alpha is a quarter, half of a half.
    EXPECT_NEAR(middle.a, 64, 3);
    const DrawnFrame full = draw(*hole, 0.5f);
    int checked = 0;
    for (int i = 1; i < 15; ++i)
        for (int j = 1; j < 15; ++j) {
            const Point p = hole->mesh()[i][j];
            // Where the mesh has gathered, neighbouring points share a pixel.
            if (std::hypot(p.x - hole->hole().x, p.y - hole->hole().y) < 0.6f) continue;
            const std::optional<Point> shown = full.shownAt(p);
            ASSERT_TRUE(shown) << i << " " << j;
            // Mesh point (i, j) keeps its picture coordinate (i/15, j/15) while it moves, so the
            // picture is looked up at the point's present place.
            EXPECT_NEAR(shown->x, i / 15.0f, 0.03f) << i << " " << j;
            EXPECT_NEAR(shown->y, j / 15.0f, 0.03f) << i << " " << j;
            ++checked;
        }
    EXPECT_GT(checked, 50);
}

} // namespace
