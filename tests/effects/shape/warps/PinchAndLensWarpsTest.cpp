#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "effects/shape/warps/BinocularsEffect.h"
#include "effects/shape/warps/CloseUpEffect.h"
#include "effects/shape/warps/DoublePinchEffect.h"
#include "effects/shape/warps/MagnifyEffect.h"
#include "effects/shape/warps/OldPinchEffect.h"
#include "effects/shape/warps/PinchEffect.h"
#include "effects/shape/warps/StretchEffect.h"
#include "effects/shape/warps/VerticalPinchEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The pinch grids and the lenses.

namespace {

using platform::Point;

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// What a pinch disc shows at p: c + f (p - c) with f = sin(π/2 d / R)^-pinch inside, p outside.
// Close to the centre the grid's straight cells cannot follow the steep remap, so only the ring
// beyond a third of the radius is asserted there.
DrawnFrame::Expected pinchShows(Point centre, float radius, float pinch, float maxX, float maxY) {
    return [=](Point p) -> std::optional<Point> {
        const float d = distance(p, centre);
        if (std::fabs(d - radius) < 0.1f || d < radius / 3) return std::nullopt;
        if (d > radius) return pictureCoordinateOf(p, maxX, maxY);
        const float f = std::pow(std::sin(std::numbers::pi_v<float> / 2 * d / radius), -pinch);
        return pictureCoordinateOf(centre + (p - centre) * f, maxX, maxY);
    };
}

DrawnFrame::Expected unchanged(const DrawnFrame& frame) {
    return [&frame](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, frame.maxX, frame.maxY); };
}

class PinchAndLensWarpsTest : public WarpTest {};

TEST_F(PinchAndLensWarpsTest, PinchSqueezesAndStretchBulgesTheDisc) {
    struct Case {
        const char* className;
        float pinch, radius;
    };
    for (const Case& c : {Case{"PinchEffect", 0.4f, 0.8f}, Case{"StretchEffect", -0.8f, 1.2f}}) {
        SCOPED_TRACE(c.className);
        auto group = makeGroup(c.className, landscape);
        const Point centre{0.25f, -0.1f};
        tap(*group, centre);
        // Pinched down from its set-up radius.
        auto shown = std::dynamic_pointer_cast<PinchEffect>(group->currentEffect());
        ASSERT_TRUE(shown);
        group->rotateBy(0.7f, 2 * (c.radius - shown->radius()));
        ASSERT_NEAR(shown->radius(), c.radius, 1e-5f);
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(condition.name);
            const DrawnFrame frame = drawUnder(*group, condition);
            EXPECT_TRUE(frame.showsEverywhere(pinchShows(centre, c.radius, c.pinch, frame.maxX, frame.maxY), 0.03f));
        }
    }
}

// A disc centred exactly on a grid vertex: that vertex shows the centre itself, and the cells
// around it show the picture about the centre (the power of zero distance would leave the
// vertex undefined and its cells showing some other place).
TEST_F(PinchAndLensWarpsTest, APinchCentredOnAGridVertexShowsTheCentre) {
    EXPECT_EQ(PinchEffect::pinchedPoint({0.5f, 0.5f}, {0.5f, 0.5f}, 1.3f, 0.4f), (Point{0.5f, 0.5f}));
    auto pinch = make<PinchEffect>(landscape);
    // Vertex (16, 16) of the 32 × 32 grid over a 1.5 × 1 area.
    const Point vertex{3.0f * 16 / 31 - 1.5f, 2.0f * 16 / 31 - 1};
    tap(*pinch, vertex);
    const DrawnFrame frame = draw(*pinch);
    // Within a grid cell of the centre the steep remap has moved the picture by less than that.
    EXPECT_TRUE(frame.showsEverywhere(
        [&](Point p) -> std::optional<Point> {
            if (distance(p, vertex) > 0.05f) return std::nullopt;
            return pictureCoordinateOf(vertex, frame.maxX, frame.maxY);
        },
        0.07f));
}

TEST_F(PinchAndLensWarpsTest, TheAnimatedPinchKeepsItsRadiusAndPassesThroughThePlainPicture) {
    auto group = makeGroup("PinchEffect", landscape);
    ASSERT_EQ(group->effects().size(), 2u);
    auto animated = std::dynamic_pointer_cast<PinchEffect>(group->effects()[1]);
    ASSERT_TRUE(animated);
    EXPECT_FLOAT_EQ(animated->radius(), 0.83f);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<PinchEffect>(group->effects()[0])->radius(), 1.3f);
    // At t = 0 its pinch is 0.6 sin 0 = 0: every vertex shows itself.
    group->setCurrentEffect(animated);
    const DrawnFrame frame = draw(*group);
    EXPECT_FLOAT_EQ(animated->pinch(), 0);
    EXPECT_TRUE(frame.showsEverywhere(unchanged(frame), 0.01f));
    // Pinching down stops at 0.01.
    animated->rotateBy(0, -5);
    EXPECT_FLOAT_EQ(animated->radius(), 0.01f);
}

TEST_F(PinchAndLensWarpsTest, TheBandStretchIsTheSameDrawnByGridOrByProgram) {
    auto grid = make<VerticalPinchEffect>(landscape);
    auto program = make<OldPinchEffect>(landscape);
    for (Effect* effect : {static_cast<Effect*>(grid.get()), static_cast<Effect*>(program.get())}) {
        SCOPED_TRACE(effect->className());
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(condition.name);
            const DrawnFrame frame = drawUnder(*effect, condition);
            EXPECT_TRUE(frame.showsEverywhere(
                [&](Point p) -> std::optional<Point> {
                    return pictureCoordinateOf({p.x * (0.75f + 0.25f * std::cos(5 * p.y)), p.y}, frame.maxX,
                                               frame.maxY);
                },
                0.025f));
        }
    }
}

TEST_F(PinchAndLensWarpsTest, DoublePinchDiscsMirrorTheTapAndDriftToTheEyes) {
    auto pinch = make<DoublePinchEffect>(landscape);
    tap(*pinch, {0.6f, 0.2f});
    EXPECT_EQ(pinch->center1(), (Point{0.6f, 0.2f}));
    EXPECT_EQ(pinch->center2(), (Point{-0.6f, 0.2f}));
    showFace(platform::Rect::make(-0.5f, -0.3f, 1, 1), {-0.3f, 0.3f}, {0.3f, 0.3f}, 1.5f, 1);
    for (int i = 0; i < 80; ++i) draw(*pinch);
    EXPECT_NEAR(pinch->center1().x, -0.3f, 0.01f);
    EXPECT_NEAR(pinch->center2().x, 0.3f, 0.01f);
    EXPECT_NEAR(pinch->center1().y, 0.3f, 0.01f);
    EXPECT_NEAR(pinch->radius(), 0.3f, 0.01f);
}

TEST_F(PinchAndLensWarpsTest, AMagnifierShowsItsOwnPointEnlarged) {
    auto magnifier = make<MagnifyEffect>(landscape);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        resize(*magnifier, condition.size, condition.fullScreen);
        const platform::Point extents = condition.size.width > condition.size.height ? Point{1.5f, 1} : Point{1, 1.5f};
        // Near the upper right corner of the area, whatever its shape.
        const Point centre{0.9f * extents.x, 0.9f * extents.y};
        tap(*magnifier, centre);
        const DrawnFrame frame = drawUnder(*magnifier, condition);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const float d = distance(p, centre);
            if (std::fabs(d - 0.5f) < 0.05f) return std::nullopt;
            const Point shown = d < 0.5f ? centre + (p - centre) * 0.4f : p;
            return pictureCoordinateOf(shown, frame.maxX, frame.maxY);
        }));
    }
    magnifier->rotateBy(0, 5);
    EXPECT_FLOAT_EQ(magnifier->magsize(), 1);
    magnifier->rotateBy(0, -5);
    EXPECT_FLOAT_EQ(magnifier->magsize(), 0.01f);
}

TEST_F(PinchAndLensWarpsTest, ACloseUpEnlargesAboutItsCentreAndPansWithinTheArea) {
    auto group = makeGroup("CloseUpEffect", landscape);
    ASSERT_EQ(group->effects().size(), 4u);
    auto manual = std::dynamic_pointer_cast<CloseUpEffect>(group->effects()[1]);
    ASSERT_TRUE(manual && manual->type() == 0);
    group->setCurrentEffect(manual);
    draw(*group);
    // Zoomed out from a fifth to a half, then panned: the drag moves the picture with the finger.
    group->rotateBy(0, -std::log(2.5f) / 2);
    ASSERT_NEAR(manual->magsize(), 0.5f, 1e-5f);
    drag(*group, {{0.2f, 0.2f}, {-0.4f, 0}});
    const Point centre{0.3f, 0.1f};
    ASSERT_NEAR(manual->center().x, centre.x, 1e-5f);
    ASSERT_NEAR(manual->center().y, centre.y, 1e-5f);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*group, condition);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            return pictureCoordinateOf(centre + (p - centre) * 0.5f, frame.maxX, frame.maxY);
        }));
    }
    // Far drags and pinches stop at the edges and at the zoom limits.
    resize(*group, landscape, true);
    draw(*group);
    drag(*group, {{0, 0}, {-40, -40}});
    EXPECT_FLOAT_EQ(manual->center().x, 1.5f);
    EXPECT_FLOAT_EQ(manual->center().y, 1);
    group->rotateBy(0, 10);
    EXPECT_FLOAT_EQ(manual->magsize(), 0.01f);
    group->rotateBy(0, -10);
    EXPECT_FLOAT_EQ(manual->magsize(), 1);
}

TEST_F(PinchAndLensWarpsTest, BinocularsShowTheMiddleThroughTwoLensesAndNothingElse) {
    auto binoculars = make<BinocularsEffect>(landscape);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        resize(*binoculars, condition.size, condition.fullScreen);
        const DrawnFrame frame = drawUnder(*binoculars, condition);
        // Wider lenses on an area more than 1.4 times as wide as high.
        const float r = frame.maxX > 1.4f * frame.maxY ? 0.7f : 0.5f;
        const Point lenses[2] = {{-(frame.maxX - r), 0}, {frame.maxX - r, 0}};
        EXPECT_TRUE(frame.clearWhere([&](Point p) {
            return distance(p, lenses[0]) > r + 0.03f && distance(p, lenses[1]) > r + 0.03f;
        }));
        // The inner half of each lens is solid and shows the picture's central disc, shrunk.
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            for (const Point lens : lenses)
                if (distance(p, lens) < 0.45f * r)
                    return Point{0.5f + 0.5f * (p.x - lens.x) / (r * frame.maxX),
                                 0.5f + 0.5f * (p.y - lens.y) / (r * frame.maxY)};
            return std::nullopt;
        }));
    }
}

} // namespace
