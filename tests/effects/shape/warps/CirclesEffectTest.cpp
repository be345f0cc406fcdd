#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "effects/shape/warps/CirclesEffect.h"
#include "tests/support/WarpFixture.h"

namespace {

using platform::Point;

// The lattice centre nearest to p: rows √3 h apart (h = 1.1 × scale), centres 2h apart in a row,
// every other row shifted by h; its phase follows the offset (remainders with the dividend's sign).
Point nearestCentre(Point p, float scale, Point offset, float maxX, float maxY) {
    const float h = 1.1f * scale, rowStep = std::sqrt(3.0f) * h;
    const float x0 = -maxX - h + std::fmod(offset.x, 2 * h);
    const float y0 = -maxY - h + std::fmod(offset.y, 2 * rowStep) - 2 * rowStep;
    Point best{};
    float bestDistance = std::numeric_limits<float>::max();
    const int row = static_cast<int>(std::round((p.y - y0) / rowStep));
    for (int k = row - 1; k <= row + 1; ++k) {
        const float y = y0 + static_cast<float>(k) * rowStep;
        const float start = k % 2 == 1 ? x0 - h : x0;
        const float j = std::round((p.x - start) / (2 * h));
        for (float column : {j - 1, j, j + 1}) {
            const Point centre{start + column * 2 * h, y};
            const float d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = centre;
            }
        }
    }
    return best;
}

// Every disc shows the picture's central circle of radius one effect unit, shrunk to its own radius.
DrawnFrame::Expected discsShow(float scale, Point offset, const DrawnFrame& frame) {
    return [=, &frame](Point p) -> std::optional<Point> {
        const Point c = nearestCentre(p, scale, offset, frame.maxX, frame.maxY);
        const Point d = p - c;
        if (std::hypot(d.x, d.y) > 0.8f * scale) return std::nullopt;
        return Point{0.5f + d.x / scale * 0.5f / frame.maxX, 0.5f + d.y / scale * 0.5f / frame.maxY};
    };
}

std::function<bool(Point)> inGaps(float scale, Point offset, const DrawnFrame& frame) {
    return [=, &frame](Point p) {
        const Point c = nearestCentre(p, scale, offset, frame.maxX, frame.maxY);
        return std::hypot(p.x - c.x, p.y - c.y) > scale + 0.04f;
    };
}

class CirclesEffectTest : public WarpTest {};

TEST_F(CirclesEffectTest, DiscsShowThePicturesMiddleAndLeaveTheGapsClear) {
    auto circles = make<CirclesEffect>(landscape);
    const Point offset{0.37f, -0.52f};
    tap(*circles, offset);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*circles, condition);
        EXPECT_TRUE(frame.showsEverywhere(discsShow(0.3f, offset, frame), 0.025f));
        EXPECT_TRUE(frame.clearWhere(inGaps(0.3f, offset, frame)));
    }
}

TEST_F(CirclesEffectTest, AFlingKeepsTheLatticeGlidingUntilTheNextTouch) {
    auto circles = make<CirclesEffect>(landscape);
    tap(*circles, {0.1f, 0.1f});
    circles->dragDoneWithDx(0.5f, -0.25f);
    draw(*circles, 0.4f);
    const Point glided{0.3f, 0};
    EXPECT_NEAR(circles->offset().x, glided.x, 1e-5f);
    EXPECT_NEAR(circles->offset().y, glided.y, 1e-5f);
    const DrawnFrame frame = draw(*circles);
    EXPECT_TRUE(frame.showsEverywhere(discsShow(0.3f, circles->offset(), frame), 0.025f));
    // A touch stops it; a release without movement since leaves it still.
    tap(*circles, {0, 0});
    circles->dragDoneWithDx(0, 0);
    draw(*circles, 0.4f);
    EXPECT_EQ(circles->offset(), (Point{0, 0}));
    // A release that ends no drag sets no speed.
    circles->dragDoneWithDx(1, 1);
    draw(*circles, 0.4f);
    EXPECT_EQ(circles->offset(), (Point{0, 0}));
}

TEST_F(CirclesEffectTest, PinchingSizesTheDiscsDownToTheirSmallest) {
    auto circles = make<CirclesEffect>(landscape);
    // The set-up 0.3 is held as 0.30000001 and gets the finer discs; 0.3 or less the coarser.
    EXPECT_EQ(CirclesEffect::segmentsFor(circles->scale()), 16);
    EXPECT_EQ(CirclesEffect::segmentsFor(std::nextafter(0.3f, 0.0f)), 8);
    circles->rotateBy(2, -1);
    EXPECT_FLOAT_EQ(circles->scale(), 0.11f);
    const DrawnFrame small = draw(*circles);
    EXPECT_TRUE(small.showsEverywhere(discsShow(0.11f, {0, 0}, small), 0.04f));
    circles->rotateBy(0, 3);
    EXPECT_FLOAT_EQ(circles->scale(), 1.61f);
    const DrawnFrame large = draw(*circles);
    EXPECT_TRUE(large.showsEverywhere(discsShow(1.61f, {0, 0}, large), 0.02f));
    EXPECT_TRUE(large.clearWhere(inGaps(1.61f, {0, 0}, large)));
}

} // namespace
