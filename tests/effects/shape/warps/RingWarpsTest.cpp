#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "effects/shape/warps/LightTunnelEffect.h"
#include "effects/shape/warps/MovingSwirlEffect.h"
#include "effects/shape/warps/OuterSwirlEffect.h"
#include "effects/shape/warps/RingMesh.h"
#include "effects/shape/warps/RotatingSwirlEffect.h"
#include "effects/shape/warps/SwirlEffect.h"
#include "effects/shape/warps/TwistEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The ring warps: the swirls, the twist and the light tunnel.

namespace {

using platform::Point;

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point turnedAbout(Point p, Point centre, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Point d = p - centre;
    return {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y};
}

// What a swirl of centre c, radius R and spin s shows at p: the point turned by s (R - r) inside
// the circle, p itself outside; nothing is asserted on a thin band about the rim, where a pixel's
// middle and the mesh's polygon may fall on different sides.
DrawnFrame::Expected swirlShows(Point centre, float radius, float spin, float maxX, float maxY) {
    return [=](Point p) -> std::optional<Point> {
        const float r = distance(p, centre);
        if (std::fabs(r - radius) < 0.05f) return std::nullopt;
        const Point shown = r < radius ? turnedAbout(p, centre, spin * (radius - r)) : p;
        return pictureCoordinateOf(shown, maxX, maxY);
    };
}

class RingWarpsTest : public WarpTest {};

// A swirl drawn as it was before it left out the picture under its rings: the whole plain
// picture, then the rings over it.
template <class Swirl>
class SwirlOverThePicture : public Swirl {
public:
    void draw() override {
        StandardEffect::draw();
        if (this->shader()) this->drawSwirlAt(this->center(), this->radius(), this->spin());
    }
};

// The largest change of a channel between two frames of the same size.
int largestChange(const DrawnFrame& a, const DrawnFrame& b) {
    int worst = a.rgba.size() == b.rgba.size() ? 0 : 255;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

TEST_F(RingWarpsTest, RingCountsFollowTheRadiusTheSizeAndTheDevice) {
    struct Case {
        float radius;
        bool fullScreen, phone;
        int segments, rings;
    };
    for (const Case& c : {Case{0.2f, true, false, 15, 5}, Case{0.2f, false, true, 15, 5},
                          Case{0.83f, true, false, 100, 40}, Case{0.83f, false, false, 40, 20},
                          Case{1.5f, true, false, 100, 80}, Case{1.5f, true, true, 100, 40},
                          Case{1.5f, false, false, 40, 40}}) {
        const SwirlEffect::RingCounts counts = SwirlEffect::ringCounts(c.radius, c.fullScreen, c.phone);
        EXPECT_EQ(counts.segments, c.segments) << c.radius << " " << c.fullScreen << " " << c.phone;
        EXPECT_EQ(counts.rings, c.rings) << c.radius << " " << c.fullScreen << " " << c.phone;
    }
}

// The rings meet the plain picture without a seam: every vertex on the circle's rim shows its
// own place, and so does the centre.
TEST_F(RingWarpsTest, RimVerticesShowThemselves) {
    constexpr float maxX = 1.5f, maxY = 1;
    const Point centre{0.3f, -0.2f};
    const RingSegments segments(40);
    auto tunnel = std::make_shared<LightTunnelEffect>();
    tunnel->setSpin(1);
    tunnel->setTradmult(0.4f);
    struct Case {
        const char* what;
        RingEdge rim;
    };
    const Case cases[] = {
        {"swirl, outermost ring", SwirlEffect::ringEdges(39, 40, 0.83f, 3.6f, false).second},
        {"swirl, centre", SwirlEffect::ringEdges(0, 40, 0.83f, 3.6f, false).first},
        {"outer swirl, innermost ring", SwirlEffect::ringEdges(0, 40, 0.4f, 1.8f, true).first},
        {"twist, outermost ring", TwistEffect::ringEdges(19, 20, 0.83f).second},
        {"twist, centre", TwistEffect::ringEdges(0, 20, 0.83f).first},
        {"light tunnel, innermost ring", tunnel->ringEdges(0, 40, 3.6f).first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RingStrip strip;
        buildRing(strip, segments, centre, c.rim, c.rim, maxX, maxY);
        ASSERT_EQ(strip.count, 2 * 40 + 2);
        for (int i = 0; i < strip.count; ++i) {
            const Point own = pictureCoordinateOf(strip.position(i), maxX, maxY);
            EXPECT_NEAR(strip.tcoord(i).x, own.x, 1e-5f);
            EXPECT_NEAR(strip.tcoord(i).y, own.y, 1e-5f);
        }
    }
}

TEST_F(RingWarpsTest, SwirlTurnsTheInsideOfTheCircleAndLeavesTheOutside) {
    auto swirl = make<SwirlEffect>(landscape);
    const Point centre{0.3f, -0.2f};
    tap(*swirl, centre);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*swirl, condition);
        EXPECT_TRUE(frame.showsEverywhere(swirlShows(centre, 0.83f, 3.6f, frame.maxX, frame.maxY)));
    }
}

TEST_F(RingWarpsTest, SwirlFollowsAFaceUntilTheUserPlacesIt) {
    auto swirl = make<SwirlEffect>(landscape);
    // Without a face the circle stays where it was set up.
    draw(*swirl);
    EXPECT_EQ(swirl->center(), (Point{0, 0}));
    EXPECT_FLOAT_EQ(swirl->radius(), 0.83f);
    EXPECT_GT(environment->faceRequests, 0);

    showFace(platform::Rect::make(0.2f, 0.1f, 0.6f, 0.6f), {}, {}, 1.5f, 1);
    for (int i = 0; i < 40; ++i) draw(*swirl, 1.0f / 30);
    EXPECT_NEAR(swirl->center().x, 0.5f, 0.01f);
    EXPECT_NEAR(swirl->center().y, 0.4f, 0.01f);
    EXPECT_NEAR(swirl->radius(), 0.3f, 0.01f);

    tap(*swirl, {-0.7f, 0.2f});
    const int requests = environment->faceRequests;
    draw(*swirl);
    EXPECT_EQ(swirl->center(), (Point{-0.7f, 0.2f}));
    EXPECT_EQ(environment->faceRequests, requests);

    // Back from the menu, the face leads again.
    swirl->returnToMenu();
    for (int i = 0; i < 40; ++i) draw(*swirl, 1.0f / 30);
    EXPECT_NEAR(swirl->center().x, 0.5f, 0.01f);
}

TEST_F(RingWarpsTest, PinchAndRotationSizeAndTwistTheSwirls) {
    struct Case {
        const char* what;
        std::shared_ptr<SwirlEffect> swirl;
        float spinAfterTurn;   // after rotateBy(0.1, 0)
        float radiusAfterDraw; // after pinching far in and drawing
    };
    auto plain = make<SwirlEffect>(landscape);
    auto outer = make<OuterSwirlEffect>(landscape);
    auto rotating = make<RotatingSwirlEffect>(landscape);
    for (const Case& c : {Case{"swirl", plain, 3.6f + 0.5f, 0.01f}, Case{"outer swirl", outer, 3.6f, 0.01f},
                          Case{"rotating swirl", rotating, 3.6f, 2}}) {
        SCOPED_TRACE(c.what);
        c.swirl->rotateBy(0.1f, 0);
        EXPECT_FLOAT_EQ(c.swirl->spin(), c.spinAfterTurn);
        c.swirl->rotateBy(0, -10);
        EXPECT_FLOAT_EQ(c.swirl->radius(), 0.01f);
        draw(*c.swirl, 1.0f / 30);
        EXPECT_FLOAT_EQ(c.swirl->radius(), c.radiusAfterDraw);
    }
}

TEST_F(RingWarpsTest, MovingSwirlGlidesBouncesAndHoldsWhenTooWide) {
    struct Case {
        const char* what;
        float position, velocity, radius, extent;
        float expectedPosition, expectedVelocity;
    };
    const Case cases[] = {
        {"inside the band", 0.1f, 1, 0.45f, 1.5f, 0.2f, 1},
        {"past the far edge", 1.0f, 1, 0.45f, 1.5f, 1.05f, -1},
        {"past the near edge", -1.0f, -1, 0.45f, 1.5f, -1.05f, 1},
        // A circle wider than the area along an axis stays in the middle, and does not flip its
        // direction every frame.
        {"wider than the area", 0.3f, 1, 1.2f, 1.0f, 0, 1},
        {"as wide as the area", 0.3f, -1, 1.0f, 1.0f, 0, -1},
    };
    for (const Case& c : cases) {
        float position = c.position, velocity = c.velocity;
        MovingSwirlEffect::glide(position, velocity, c.radius, c.extent, 0.1f);
        EXPECT_FLOAT_EQ(position, c.expectedPosition) << c.what;
        EXPECT_FLOAT_EQ(velocity, c.expectedVelocity) << c.what;
    }

    auto moving = make<MovingSwirlEffect>(landscape);
    EXPECT_FLOAT_EQ(moving->radius(), 0.45f);
    draw(*moving, 0.1f);
    EXPECT_NEAR(moving->center().x, 0.1f, 1e-5f);
    EXPECT_NEAR(moving->center().y, 0.137f, 1e-5f);
    // Pinched wider than the area is high: it keeps gliding across and stays put up and down.
    moving->rotateBy(0, 1.5f);
    for (int i = 0; i < 10; ++i) {
        draw(*moving, 0.1f);
        EXPECT_EQ(moving->center().y, 0);
        EXPECT_FLOAT_EQ(moving->dy(), 1.37f);
    }
    // A tap stops it there; a fling sends it off.
    tap(*moving, {0.2f, 0});
    draw(*moving, 0.1f);
    EXPECT_EQ(moving->center(), (Point{0.2f, 0}));
    moving->dragDoneWithDx(-0.5f, 0.25f);
    EXPECT_FLOAT_EQ(moving->dx(), -0.5f);
    EXPECT_FLOAT_EQ(moving->dy(), 0.25f);
}

// Each pixel drawn once, by the rings or by the plain picture around them, shows what the rings
// drawn over the whole picture showed: no seam at the rim, nothing left undrawn at the corners.
TEST_F(RingWarpsTest, SwirlsDrawEachPixelOnceAndShowWhatTheyShowedOverThePicture) {
    struct Case {
        const char* what;
        std::function<void(SwirlEffect&)> place;
    };
    const Case cases[] = {
        {"off centre", [](SwirlEffect& s) { tap(s, {0.7f, -0.5f}); }},
        {"small", [](SwirlEffect& s) { s.rotateBy(0, -1.5f); }},
        {"wider than the area", [](SwirlEffect& s) { s.rotateBy(0, 2.4f); }},
        {"as set up", [](SwirlEffect&) {}},
    };
    auto compare = [&](auto current, auto earlier) {
        for (const Case& c : cases)
            for (const DrawCondition& condition : drawConditions()) {
                SCOPED_TRACE(std::string(c.what) + ", " + condition.name);
                c.place(*current);
                c.place(*earlier);
                const DrawnFrame now = drawUnder(*current, condition, 0.4f);
                const DrawnFrame before = drawUnder(*earlier, condition, 0.4f);
                EXPECT_TRUE(now.drawnEverywhere());
                EXPECT_LE(largestChange(now, before), 2);
            }
    };
    {
        SCOPED_TRACE("swirl");
        compare(make<SwirlEffect>(landscape), make<SwirlOverThePicture<SwirlEffect>>(landscape));
    }
    {
        SCOPED_TRACE("outer swirl");
        compare(make<OuterSwirlEffect>(landscape), make<SwirlOverThePicture<OuterSwirlEffect>>(landscape));
    }
    {
        SCOPED_TRACE("rotating swirl");
        compare(make<RotatingSwirlEffect>(landscape), make<SwirlOverThePicture<RotatingSwirlEffect>>(landscape));
    }
    {
        SCOPED_TRACE("moving swirl");
        compare(make<MovingSwirlEffect>(landscape), make<SwirlOverThePicture<MovingSwirlEffect>>(landscape));
    }
}

// An outer swirl whose circle reaches the limit of its rings has no outside left to turn: it
// shows the plain picture, not a turned band inside the circle.
TEST_F(RingWarpsTest, OuterSwirlAtTheLimitLeavesThePicture) {
    auto outer = make<OuterSwirlEffect>(platform::Size{192, 64});
    outer->rotateBy(0, 2 * (3 - 0.4f));
    ASSERT_FLOAT_EQ(outer->radius(), 3);
    const DrawnFrame frame = draw(*outer, 0.5f);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) { return pictureCoordinateOf(p, frame.maxX, frame.maxY); }, 0.01f));

    // Below the limit it turns the outside and leaves the inside.
    outer->rotateBy(0, -2 * (3 - 0.4f));
    const DrawnFrame turned = draw(*outer);
    const float spin = outer->spin();
    ASSERT_GT(std::fabs(spin), 0.5f);
    EXPECT_TRUE(turned.showsEverywhere([&](Point p) -> std::optional<Point> {
        const float r = distance(p, {0, 0});
        if (r > 0.35f && r < 1.95f && std::fabs(r - 0.4f) > 0.05f) {
            const Point shown = r < 0.4f ? p : turnedAbout(p, {0, 0}, spin * (0.4f - r));
            return pictureCoordinateOf(shown, turned.maxX, turned.maxY);
        }
        return std::nullopt;
    }));
}

TEST_F(RingWarpsTest, LightTunnelStreaksShowTheirRaysRimPoint) {
    auto group = makeGroup("LightTunnelEffect", landscape);
    ASSERT_EQ(group->effects().size(), 12u);
    const Point centre{-0.2f, 0.1f};
    tap(*group, centre);
    // The tap moved every variant.
    for (const auto& child : group->effects())
        EXPECT_EQ(std::dynamic_pointer_cast<LightTunnelEffect>(child)->center(), centre);
    constexpr float radius = 0.6f;
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*group, condition);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const float r = distance(p, centre);
            if (std::fabs(r - radius) < 0.05f) return std::nullopt;
            const Point rim = r < radius ? p : centre + (p - centre) * (radius / r);
            return pictureCoordinateOf(rim, frame.maxX, frame.maxY);
        }));
    }
}

} // namespace
