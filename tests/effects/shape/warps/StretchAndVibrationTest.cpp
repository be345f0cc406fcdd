#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "effects/shape/warps/FundamentalModeEffect.h"
#include "effects/shape/warps/StretchDimensionEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The dimension stretch and the vibration modes.

namespace {

using platform::Point;

constexpr float pi = std::numbers::pi_v<float>;

// A stretch along one axis by exponent q: the point at w (in half extents) shows the picture at
// sign(w) |w|^(1/q).
DrawnFrame::Expected stretchShows(int dim, float q, float maxX, float maxY) {
    return [=](Point p) -> std::optional<Point> {
        const float w = dim == 0 ? p.y / maxY : p.x / maxX;
        const float shown = std::copysign(std::pow(std::fabs(w), 1 / q), w);
        return pictureCoordinateOf(dim == 0 ? Point{p.x, shown * maxY} : Point{shown * maxX, p.y}, maxX, maxY);
    };
}

class StretchAndVibrationTest : public WarpTest {};

TEST_F(StretchAndVibrationTest, TheStretchFollowsItsExponentAlongItsAxis) {
    auto group = makeGroup("StretchDimensionEffect", landscape);
    ASSERT_EQ(group->effects().size(), 6u);
    struct Case {
        int child, dim;
        float q;
    };
    for (const Case& c : {Case{0, 0, 1.4f}, Case{1, 0, 0.6f}, Case{2, 1, 1.4f}, Case{3, 1, 0.6f}}) {
        group->setCurrentEffect(group->effects()[std::size_t(c.child)]);
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(testing::Message() << condition.name << ", child " << c.child);
            const DrawnFrame frame = drawUnder(*group, condition);
            EXPECT_TRUE(frame.showsEverywhere(stretchShows(c.dim, c.q, frame.maxX, frame.maxY)));
        }
    }
}

TEST_F(StretchAndVibrationTest, ATapSetsTheStretchOfTheShownVariantOnly) {
    auto group = makeGroup("StretchDimensionEffect", landscape);
    auto first = std::dynamic_pointer_cast<StretchDimensionEffect>(group->effects()[0]);
    auto animated = std::dynamic_pointer_cast<StretchDimensionEffect>(group->effects()[4]);
    // At 0.3 from the centre line the exponent is 1: the plain picture.
    tap(*group, {1.2f, -0.3f});
    EXPECT_NEAR(first->power(), 1, 1e-5f);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<StretchDimensionEffect>(group->effects()[1])->power(), 0.6f);
    const DrawnFrame frame = draw(*group);
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) { return pictureCoordinateOf(p, frame.maxX, frame.maxY); }, 0.01f));
    // The animated variants breathe on their own; a tap does nothing to them.
    group->setCurrentEffect(animated);
    tap(*group, {0, 0});
    EXPECT_FLOAT_EQ(animated->power(), 1.4f);
    const DrawnFrame breathing = draw(*group, pi / 2);
    EXPECT_TRUE(breathing.showsEverywhere(stretchShows(0, 1.4f, breathing.maxX, breathing.maxY)));
}

// The displacement vanishes on the picture's edges whatever the mode and phase; inside, the
// fundamental modes move the middle by a quarter of the picture at the peak of the swing.
TEST_F(StretchAndVibrationTest, VibrationModesKeepThePicturesEdgesStill) {
    auto group = makeGroup("FundamentalModeEffect", landscape);
    ASSERT_EQ(group->effects().size(), 9u);
    for (const auto& child : group->effects()) {
        group->setCurrentEffect(child);
        const DrawnFrame frame = draw(*group, 0.9f);
        SCOPED_TRACE(testing::Message() << "mode " << std::dynamic_pointer_cast<FundamentalModeEffect>(child)->select());
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const bool edge = std::fabs(p.x) > frame.maxX - 0.03f || std::fabs(p.y) > frame.maxY - 0.03f;
            if (!edge) return std::nullopt;
            return pictureCoordinateOf(p, frame.maxX, frame.maxY);
        }));
    }
    struct Case {
        int mode;
        Point shift;
    };
    for (const Case& c : {Case{0, {0, 0.25f}}, Case{1, {0.25f, 0}}}) {
        auto mode = std::dynamic_pointer_cast<FundamentalModeEffect>(group->effects()[std::size_t(c.mode)]);
        group->setCurrentEffect(mode);
        // Stopped at the peak of the swing.
        tap(*group, {0, -1});
        EXPECT_FLOAT_EQ(mode->phase(), pi / 2);
        const DrawnFrame frame = draw(*group, 0.5f);
        const std::optional<Point> middle = frame.shownAt({0, 0});
        ASSERT_TRUE(middle);
        EXPECT_NEAR(middle->x, 0.5f + c.shift.x, 0.01f) << "mode " << c.mode;
        EXPECT_NEAR(middle->y, 0.5f + c.shift.y, 0.01f) << "mode " << c.mode;
    }
}

TEST_F(StretchAndVibrationTest, DraggingHoldsTheVibrationAndReleasingSetsItsSpeed) {
    auto mode = make<FundamentalModeEffect>(landscape, 0);
    draw(*mode, 0.25f);
    EXPECT_FLOAT_EQ(mode->phase(), 0.25f);
    // A tap at the top edge stops it at -π/2; it stays there while held.
    tap(*mode, {0.3f, 1});
    EXPECT_FLOAT_EQ(mode->phase(), -pi / 2);
    draw(*mode, 0.25f);
    EXPECT_FLOAT_EQ(mode->phase(), -pi / 2);
    // Released without moving: still.
    mode->dragDoneWithDx(0, 0);
    draw(*mode, 0.25f);
    EXPECT_FLOAT_EQ(mode->phase(), -pi / 2);
    // A fling up sets it swinging the other way; a release without a drag changes nothing.
    drag(*mode, {{0, 0}, {0, 0.5f}});
    mode->dragDoneWithDx(0.1f, 2);
    EXPECT_FLOAT_EQ(mode->phaseVel(), -2);
    mode->dragDoneWithDx(0, 5);
    EXPECT_FLOAT_EQ(mode->phaseVel(), -2);
}

} // namespace
