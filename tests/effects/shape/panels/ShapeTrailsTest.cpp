#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/shape/panels/DocCircleEffect.h"
#include "effects/shape/panels/DocPentagramEffect.h"
#include "tests/effects/shape/panels/PanelTestSupport.h"
#include "tests/effects/sketch/StripTaps.h"

// Where the trails' shapes are at chosen times, how the delay setting lays out the copies, and
// how the option children cycle the shown child's settings.

namespace {

constexpr float pi = std::numbers::pi_v<float>;

platform::Point corner(int j, int steps) {
    const float a = static_cast<float>(j) * 2 * pi / 5 + pi / 2 + static_cast<float>(steps) * 4 * pi / 5;
    return {0.8f * std::cos(a), 0.8f * std::sin(a)};
}

TrailSettings settingsWith(const std::string& delay, bool pause) {
    TrailSettings settings;
    settings.delay = delay;
    settings.pause = pause;
    return settings;
}

void expectAt(platform::Point shown, platform::Point want, const std::string& what) {
    EXPECT_NEAR(shown.x, want.x, 1e-4) << what;
    EXPECT_NEAR(shown.y, want.y, 1e-4) << what;
}

class ShapeTrailsTest : public PanelTest {
protected:
    StripTaps strip;
};

} // namespace

TEST(TrailCopies, TheDelaySettingLaysOutTheCopies) {
    struct Row {
        const char* delay;
        int count;
        float lag;
        bool sine;
    };
    for (const Row& row : {Row{"short", 10, 0.1f, false}, Row{"long", 10, 0.5f, false}, Row{"sine", 10, 0.5f, true},
                           Row{"none", 10, 0, false}, Row{"noTrail", 1, 0.5f, false}, Row{"", 10, 0.5f, false}}) {
        const TrailCopies copies = TrailCopies::forDelay(row.delay);
        EXPECT_EQ(copies.count, row.count) << row.delay;
        EXPECT_FLOAT_EQ(copies.lag, row.lag) << row.delay;
        EXPECT_EQ(copies.sine, row.sine) << row.delay;
        // The most delayed copy is the nearest, at -4.
        EXPECT_FLOAT_EQ(copies.depth(copies.count - 1), -4) << row.delay;
    }
    EXPECT_FLOAT_EQ(TrailCopies::forDelay("long").depth(0), -22);
}

TEST(TrailSettings, WordedSettingsReadBackFromTheAttributes) {
    const TrailSettings settings = TrailSettings::from(DocPentagramEffect::groupSettings());
    EXPECT_EQ(settings.delay, "short");
    EXPECT_TRUE(settings.pause);
    EXPECT_TRUE(settings.rotating);
    EXPECT_EQ(settings.shape, 0);
    // A number where a word belongs is no word: the setting reads as unset.
    EffectAttributes numbered = DocPentagramEffect::groupSettings();
    numbered["rotating"] = 0;
    numbered["delay"] = 2;
    const TrailSettings read = TrailSettings::from(numbered);
    EXPECT_FALSE(read.rotating);
    EXPECT_EQ(read.delay, "");
}

TEST(DocPentagram, ShapesRunAlongThePentagramsEdgesAndRestAtTheCorners) {
    const DocPentagramEffect pentagram;
    const TrailCopies still = TrailCopies::forDelay("none");
    for (int j = 0; j < 5; ++j) {
        const std::string what = "shape " + std::to_string(j);
        expectAt(pentagram.shapePosition(j, 0, 0, settingsWith("none", true), still), corner(j, 0), what + " at 0");
        const platform::Point mid = pentagram.shapePosition(j, 0, 0.5f, settingsWith("none", true), still);
        expectAt(mid, {(corner(j, 0).x + corner(j, 1).x) / 2, (corner(j, 0).y + corner(j, 1).y) / 2}, what + " halfway");
        // With the pause it rests at the corner it reached for the second second.
        for (float t : {1.0f, 1.3f, 1.9f})
            expectAt(pentagram.shapePosition(j, 0, t, settingsWith("none", true), still), corner(j, 1), what + " resting");
        // Without it it sets off again at once.
        expectAt(pentagram.shapePosition(j, 0, 1.5f, settingsWith("none", false), still), mid, what + " without pause");
    }
}

TEST(DocPentagram, CopiesBeforeTheStartStayOnTheirEdges) {
    const DocPentagramEffect pentagram;
    const TrailSettings settings = settingsWith("long", false);
    const TrailCopies copies = TrailCopies::forDelay("long");
    for (int k = 0; k < copies.count; ++k)
        for (float t : {0.0f, 0.3f, 1.7f}) {
            const platform::Point p = pentagram.shapePosition(0, k, t, settings, copies);
            // On the edge from the top corner: never beyond the pentagon's corners.
            EXPECT_LE(std::hypot(p.x, p.y), 0.8f + 1e-4f) << "copy " << k << " at " << t;
        }
    // A copy 0.35 s before the start is as far along its edge as one 0.65 s after.
    expectAt(pentagram.shapePosition(0, 1, 0.15f, settingsWith("long", false), copies),
             pentagram.shapePosition(0, 0, 0.65f, settingsWith("long", false), copies), "wrapped copy");
}

TEST(DocPentagram, SineLagsTheCopiesInAngleInstead) {
    const DocPentagramEffect pentagram;
    const TrailCopies copies = TrailCopies::forDelay("sine");
    const float t = 0.25f;
    const platform::Point first = pentagram.shapePosition(0, 0, t, settingsWith("sine", false), copies);
    const platform::Point third = pentagram.shapePosition(0, 2, t, settingsWith("sine", false), copies);
    // The same distance along a path turned by 0.6 sin t.
    EXPECT_NEAR(std::hypot(first.x, first.y), std::hypot(third.x, third.y), 1e-4);
    EXPECT_NEAR(std::atan2(third.y, third.x) - std::atan2(first.y, first.x), 0.6f * std::sin(t), 1e-4);
}

TEST(DocCircle, PathsAtChosenTimes) {
    const DocCircleEffect circle;
    const TrailCopies copies = TrailCopies::forDelay("short");
    TrailSettings settings;
    settings.type = 0;
    // Type 0: a circle of 0.8 turning one radian a second; copy 5 lags 5 × 0.1 / 5 s.
    expectAt(circle.shapePosition(0, 0, 1, settings, copies), {0.8f * std::cos(1.0f), 0.8f * std::sin(1.0f)}, "type 0");
    expectAt(circle.shapePosition(0, 5, 1, settings, copies), {0.8f * std::cos(0.9f), 0.8f * std::sin(0.9f)}, "lag");
    settings.type = 5;
    // The bouncing path never goes below the floor at -1.
    for (float t = 0; t < 6; t += 0.37f)
        for (int j = 0; j < 10; ++j) EXPECT_GE(circle.shapePosition(j, 0, t, settings, copies).y, -1 - 1e-5f);
    settings.type = 2;
    expectAt(circle.shapePosition(5, 0, 0.5f, settings, copies), {0.8f * std::cos(pi - 0.5f), 0.8f * std::sin(pi + 0.5f)},
             "type 2");
}

TEST_F(ShapeTrailsTest, TheDelayOptionStepsTheShownChildAndPreviewsTheNextChoice) {
    auto group = StripTaps::group("DocPentagramEffect");
    ASSERT_EQ(group->effects().size(), 5u);
    // The plain default child shows first, with the group's settings.
    EXPECT_EQ(group->currentEffect(), group->effects()[4]);
    auto settingsOf = [&](int index) {
        return dynamic_cast<ShapeTrailEffect&>(*group->effects()[static_cast<std::size_t>(index)]).settings();
    };
    EXPECT_EQ(settingsOf(4).delay, "short");
    EXPECT_EQ(settingsOf(3).delay, "long");
    strip.tap(*group, 3);
    EXPECT_EQ(group->currentEffect(), group->effects()[4]);
    EXPECT_EQ(settingsOf(4).delay, "long");
    EXPECT_EQ(settingsOf(3).delay, "sine");
    strip.tap(*group, 0, 5);
    EXPECT_EQ(settingsOf(4).shape, 5);
    EXPECT_EQ(settingsOf(0).shape, 0);
}

TEST_F(ShapeTrailsTest, APathChildShowsItsPathWithTheGroupsOtherSettings) {
    auto group = StripTaps::group("DocCircleEffect");
    ASSERT_EQ(group->effects().size(), 11u);
    strip.tap(*group, 10);
    strip.tap(*group, 6);
    EXPECT_EQ(group->currentEffect(), group->effects()[6]);
    const TrailSettings shown = dynamic_cast<ShapeTrailEffect&>(*group->currentEffect()).settings();
    EXPECT_EQ(shown.type, 6);
    EXPECT_EQ(shown.delay, "long");
}

TEST_F(ShapeTrailsTest, NoneDrawsATunnelAndNoTrailASingleShape) {
    // A disc of the picture per shape: count the drawn spots along the line of sight of shape 0.
    auto circle = make<DocCircleEffect>(wide);
    EffectAttributes attributes = DocCircleEffect::groupSettings();
    attributes["shape"] = 1;
    attributes["rotating"] = "no";
    for (const auto& [delay, nearRadius] : {std::pair{"none", true}, std::pair{"noTrail", false}}) {
        attributes["delay"] = delay;
        circle->setAttributes(attributes);
        const DrawnFrame frame = draw(*circle);
        // Shape 0 at t 0 is at (0.8, 0). The nearest copy at depth 4, the farthest at 22.
        const platform::Point nearest = projected(*circle, 0.8f, 0, 4);
        const platform::Point farthest = projected(*circle, 0.8f, 0, 22);
        EXPECT_TRUE(frame.shownAt(nearest).has_value()) << delay;
        EXPECT_EQ(frame.shownAt(farthest).has_value(), nearRadius) << delay;
    }
}
