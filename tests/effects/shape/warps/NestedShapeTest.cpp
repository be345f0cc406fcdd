#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "effects/shape/warps/GrowShrinkColorEffect.h"
#include "effects/shape/warps/GrowShrinkDisplacementEffect.h"
#include "effects/shape/warps/GrowShrinkEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/FakePreviewStrip.h"
#include "tests/support/WarpFixture.h"

// The nested shapes: copies of the picture in bands that grow or shrink.

namespace {

using platform::Point;

constexpr int countControl = NestedShape::countControl;
constexpr int directionControl = NestedShape::directionControl;

// The band a point lies in, for nested rectangles of half sizes (phase + i) / count × the extents,
// or nullopt on a band edge.
std::optional<int> rectangleBand(Point p, float phase, int count, float maxX, float maxY) {
    const float reach = std::max(std::fabs(p.x) / maxX, std::fabs(p.y) / maxY) * static_cast<float>(count) - phase;
    const float band = std::ceil(reach);
    if (band - reach < 0.15f || band - reach > 0.85f) return std::nullopt;
    return static_cast<int>(band);
}

float scaleOf(int band, float phase, int count) { return (phase + static_cast<float>(band)) / static_cast<float>(count); }

class NestedShapeTest : public WarpTest {
protected:
    void SetUp() override {
        WarpTest::SetUp();
        for (NestedShapeSettings* settings : {&GrowShrinkEffect::classSettings(),
                                              &GrowShrinkDisplacementEffect::classSettings(),
                                              &GrowShrinkColorEffect::classSettings()}) {
            settings->count = 3;
            settings->direction = 1;
            settings->previewShape = 0;
        }
    }
    // A pick in the group's preview strip.
    void pick(MultiEffect& group, int index) { group.itemSelected(*group.items()[std::size_t(index)], strip); }

    FakePreviewStrip strip;
};

TEST_F(NestedShapeTest, ControlPicksStepTheirClassesSettingsAndKeepTheShownVariant) {
    auto shapes = makeGroup("GrowShrinkEffect", landscape);
    auto colours = makeGroup("GrowShrinkColorEffect", landscape);
    ASSERT_EQ(shapes->effects().size(), 9u);
    ASSERT_EQ(colours->effects().size(), 5u);
    const auto shown = shapes->currentEffect();
    NestedShapeSettings& settings = GrowShrinkEffect::classSettings();
    for (int expected : {7, 5, 3}) {
        pick(*shapes, 7);
        EXPECT_EQ(settings.count, expected);
    }
    for (int expected : {-1, 0, 1}) {
        pick(*shapes, 8);
        EXPECT_EQ(settings.direction, expected);
    }
    EXPECT_EQ(shapes->currentEffect(), shown);
    EXPECT_TRUE(strip.transitions.empty());
    // Each class keeps its own settings.
    pick(*colours, 4);
    EXPECT_EQ(GrowShrinkColorEffect::classSettings().count, 7);
    EXPECT_EQ(settings.count, 3);
    EXPECT_EQ(GrowShrinkDisplacementEffect::classSettings().count, 3);
    // A shape pick switches to it and is remembered for the controls.
    pick(*shapes, 4);
    ASSERT_EQ(strip.transitions.size(), 1u);
    EXPECT_EQ(strip.transitions.front().second, 4);
    EXPECT_EQ(settings.previewShape, 4);
}

TEST_F(NestedShapeTest, GroupsAskForADepthBufferBeforeTheirFirstFrame) {
    for (const char* className : {"GrowShrinkEffect", "GrowShrinkDisplacementEffect", "GrowShrinkColorEffect"})
        EXPECT_TRUE(makeGroup(className, landscape)->needsDepth()) << className;
}

// Each pixel shows the smallest copy that covers it: band i shows copy i, the whole picture shrunk
// to its rectangle. The controls draw the setting a pick would give, in the last chosen shape.
TEST_F(NestedShapeTest, EachBandShowsItsOwnCopy) {
    struct Case {
        const char* what;
        int child;     // index in the group
        int direction; // the class setting
        int count;
        // What the frame at t = 0.25 shows.
        float phase;
        int shownCount;
    };
    const Case cases[] = {
        {"still", 0, 0, 3, 0, 3},
        {"growing", 0, 1, 3, 0.25f, 3},
        {"shrinking", 0, -1, 5, 0.75f, 5},
        {"the count control shows the next count", 7, 1, 3, 0.25f, 7},
        {"the direction control shows the next direction", 8, 1, 3, 0.75f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrowShrinkEffect::classSettings().direction = c.direction;
        GrowShrinkEffect::classSettings().count = c.count;
        auto group = makeGroup("GrowShrinkEffect", landscape);
        group->setCurrentEffect(group->effects()[std::size_t(c.child)]);
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(condition.name);
            const DrawnFrame frame = drawUnder(*group, condition, condition.name == drawConditions()[0].name ? 0.25f : 0);
            EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
                const std::optional<int> band = rectangleBand(p, c.phase, c.shownCount, frame.maxX, frame.maxY);
                if (!band) return std::nullopt;
                const float s = scaleOf(*band, c.phase, c.shownCount);
                return Point{0.5f + p.x / (2 * s * frame.maxX), 0.5f + p.y / (2 * s * frame.maxY)};
            }));
        }
    }
}

TEST_F(NestedShapeTest, DisplacedBandsShiftSidewaysInAMovingPattern) {
    GrowShrinkDisplacementEffect::classSettings().direction = 0;
    auto group = makeGroup("GrowShrinkDisplacementEffect", landscape);
    // Rectangles: its second variant.
    group->setCurrentEffect(group->effects()[1]);
    struct Case {
        float dt; // to t = 0.5, 1.5 and 2.5
        float shifts[4];
    };
    for (const Case& c : {Case{0.5f, {0, 0, 0.05f, 0}}, Case{1, {0, -0.05f, 0, 0.05f}}, Case{1, {0, 0, -0.05f, 0}}}) {
        const DrawnFrame frame = draw(*group, c.dt);
        SCOPED_TRACE(testing::Message() << "t " << group->currentEffect()->t());
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const std::optional<int> band = rectangleBand(p, 0, 3, frame.maxX, frame.maxY);
            if (!band) return std::nullopt;
            // Every band shows the picture at its own scale, moved by its shift.
            return pictureCoordinateOf(p, frame.maxX, frame.maxY) + Point{c.shifts[*band], 0};
        }));
    }
}

TEST_F(NestedShapeTest, TintedBandsTakeTheColoursInTurn) {
    GrowShrinkColorEffect::classSettings().direction = 0;
    auto group = makeGroup("GrowShrinkColorEffect", landscape);
    group->setCurrentEffect(group->effects()[1]);
    struct Tint {
        float r, g, b;
    };
    // At t = 1.5 band i has colour (1 - i) mod 8: band 1 the first, band 2 the last, band 3 the
    // one before.
    const DrawnFrame frame = draw(*group, 1.5f);
    const Tint tints[4] = {{}, {1, 0.7f, 0.7f}, {1, 1, 1}, {1, 0.5f, 1}};
    int checked = 0;
    for (int y = 0; y < frame.height; y += 3)
        for (int x = 0; x < frame.width; x += 3) {
            const Point p = frame.pointOfPixel(x, y);
            const std::optional<int> band = rectangleBand(p, 0, 3, frame.maxX, frame.maxY);
            if (!band) continue;
            // The grey level of the coordinate picture there, mapped from black to the tint.
            const Point uv = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            const float grey = (std::floor(uv.x * 256) + std::floor(uv.y * 256) + 255) / 3 / 255;
            const Tint& tint = tints[*band];
            const Rgba c = frame.pixel(x, y);
            ASSERT_NEAR(c.r, grey * tint.r * 255, 4) << "band " << *band << " at " << x << ", " << y;
            ASSERT_NEAR(c.g, grey * tint.g * 255, 4) << "band " << *band << " at " << x << ", " << y;
            ASSERT_NEAR(c.b, grey * tint.b * 255, 4) << "band " << *band << " at " << x << ", " << y;
            ++checked;
        }
    EXPECT_GT(checked, 100);
}

} // namespace
