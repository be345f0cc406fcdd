#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "effects/shape/tiles/RectFlowEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/RenderTexture.h"
#include "tests/effects/shape/tiles/MapReadback.h"
#include "tests/support/WarpFixture.h"

// The disc-swirled map: a step turns the map inside its disc and leaves the rest, a tap restores
// the identity, and the copying operations nothing calls yet do what they say.

namespace {

using platform::Point;

class RectFlowEffectTest : public WarpTest {};

Point texelMiddle(std::size_t i) {
    return {(static_cast<float>(i % 640) + 0.5f) / 640, (static_cast<float>(i / 640) + 0.5f) / 960};
}

TEST_F(RectFlowEffectTest, AStepTurnsTheMapInsideTheDiscOnly) {
    auto effect = make<RectFlowEffect>(portrait);
    draw(*effect);
    const Point c = effect->discCenter();
    const float turn = effect->turn();
    EXPECT_FLOAT_EQ(std::fabs(turn), RectFlowEffect::turnPerStep);
    const std::vector<Point> map = readMap(*effect->maps()->current());
    int insideWrong = 0, outsideWrong = 0, inside = 0;
    for (std::size_t i = 0; i < map.size(); i += 7) {
        const Point p = texelMiddle(i);
        const float r = std::hypot(p.x - c.x, p.y - c.y);
        Point expected = p;
        if (r < 0.23f) {
            ++inside;
            const float a = std::atan2(p.y - c.y, p.x - c.x) + turn;
            expected = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
        } else if (r < 0.27f) {
            continue;  // the fan's straight rim edges
        }
        // The identity is the map's own coordinates, where they lie on the map.
        if (expected.x < 0 || expected.x > 1 || expected.y < 0 || expected.y > 1) continue;
        const bool wrong = wrappedUnits(map[i].x, expected.x) > 3 || wrappedUnits(map[i].y, expected.y) > 3;
        (r < 0.23f ? insideWrong : outsideWrong) += wrong;
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(insideWrong, 0);
    EXPECT_EQ(outsideWrong, 0);
    EXPECT_EQ(effect->pos(), -1);
}

TEST_F(RectFlowEffectTest, ATapRestoresTheIdentityAndTheIdleOperationsCopyWhatTheySay) {
    auto effect = make<RectFlowEffect>(landscape);
    for (int i = 0; i < 5; ++i) draw(*effect);
    tap(*effect, {0, 0});
    const DrawnFrame frame = draw(*effect);
    EXPECT_TRUE(frame.showsEverywhere(
        [&](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, frame.maxX, frame.maxY); }));

    // The current map is one step on; copy a triangle and a quadrilateral of it 10 texels right.
    const std::vector<Point> source = readMap(*effect->maps()->current());
    effect->moveTriangleBase(100, 100, 200, 100, 100, 200, 10, 0);
    effect->moveTrapezoidBase(300, 500, 400, 500, 400, 600, 300, 600, 10, 0);
    const std::vector<Point> copied = readMap(*effect->maps()->scratch());
    for (Point at : {Point{120, 120}, Point{340, 550}}) {
        const std::size_t from = static_cast<std::size_t>(at.y) * 640 + static_cast<std::size_t>(at.x);
        const Point moved = copied[from + 10], original = source[from];
        EXPECT_LE(wrappedUnits(moved.x, original.x), 0.5f);
        EXPECT_LE(wrappedUnits(moved.y, original.y), 0.5f);
    }
    effect->clearArea();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
