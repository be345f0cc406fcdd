#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "effects/shape/tiles/NoisePickEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/effects/shape/tiles/MapReadback.h"
#include "tests/support/WarpFixture.h"

// The random-walk map: the identity it starts from and returns to, how far one step moves a
// texel, the square a tap restores (also under a finger in a landscape view), and the pace in menu
// cells; the full-view base's quarter turn in a landscape view comes with it.

namespace {

using platform::Point;

float fractOf(float v) { return v - std::floor(v); }

class NoisePickEffectTest : public WarpTest {
protected:
    static DrawnFrame::Expected ownCoordinate(const DrawnFrame& frame) {
        return [&frame](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, frame.maxX, frame.maxY); };
    }
    void fray(Effect& effect, int frames) {
        for (int i = 0; i < frames; ++i) draw(effect);
    }
};

TEST_F(NoisePickEffectTest, AfterAResetEveryTexelNamesItsOwnMiddleUpToTheLastColumn) {
    auto effect = make<NoisePickEffect>(portrait);
    draw(*effect);
    // The step ran after the draw; a double tap restores the identity before the next draw.
    tap(*effect, {0, 0}, 2);
    draw(*effect);
    // The step after the draw went into the other map; the scratch is the one drawn through.
    const std::vector<Point> map = readMap(*effect->maps()->scratch());
    int wrong = 0;
    for (int row = 0; row < 960; ++row)
        for (int column = 0; column < 640; ++column) {
            const Point named = map[static_cast<std::size_t>(row * 640 + column)];
            // Shown through the reading side's wrap.
            wrong += std::fabs(fractOf(named.x) - (column + 0.5f) / 640) > 1.0f / 1023 ||
                     std::fabs(fractOf(named.y) - (row + 0.5f) / 960) > 1.0f / 1023;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(NoisePickEffectTest, APortraitMapFillsEveryViewAsTheIdentityAfterAFlush) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto effect = make<NoisePickEffect>(condition.size);
        fray(*effect, 3);
        effect->flushCache();
        const DrawnFrame frame = drawUnder(*effect, condition);
        EXPECT_TRUE(frame.showsEverywhere(ownCoordinate(frame)));
    }
}

TEST_F(NoisePickEffectTest, AStepMovesNoTexelFurtherThanANeighbour) {
    auto effect = make<NoisePickEffect>(portrait);
    draw(*effect);
    const std::vector<Point> before = readMap(*effect->maps()->scratch());
    const std::vector<Point> after = readMap(*effect->maps()->current());
    int moved = 0, far = 0;
    // A texel is 1023/640 units across and 1023/960 up; a unit more for the rounding of both.
    const float texelX = 1023.0f / 640, texelY = 1023.0f / 960;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const float dx = wrappedUnits(after[i].x, before[i].x), dy = wrappedUnits(after[i].y, before[i].y);
        moved += dx > 0.5f || dy > 0.5f;
        // Noise 255 alone reaches two texels along the first axis.
        far += dx > 2 * texelX + 1 || dy > texelY + 1;
    }
    EXPECT_GT(moved, static_cast<int>(after.size()) / 2);
    EXPECT_EQ(far, 0);
}

TEST_F(NoisePickEffectTest, ATapRestoresTheSquareUnderTheFingerAndADoubleTapEverything) {
    for (platform::Size size : {landscape, portrait}) {
        SCOPED_TRACE(size.width);
        auto effect = make<NoisePickEffect>(size);
        fray(*effect, 40);
        const Point finger{0.45f, -0.3f};
        tap(*effect, finger);
        const DrawnFrame cleared = draw(*effect);
        EXPECT_TRUE(cleared.showsEverywhere([&](Point p) -> std::optional<Point> {
            if (std::fabs(p.x - finger.x) > 0.1f || std::fabs(p.y - finger.y) > 0.1f) return std::nullopt;
            return pictureCoordinateOf(p, cleared.maxX, cleared.maxY);
        }));
        // Far from the finger the picture is still frayed.
        EXPECT_FALSE(cleared.showsEverywhere([&](Point p) -> std::optional<Point> {
            if (std::fabs(p.x - finger.x) < 0.5f && std::fabs(p.y - finger.y) < 0.5f) return std::nullopt;
            return pictureCoordinateOf(p, cleared.maxX, cleared.maxY);
        }, 0.005f));
        tap(*effect, finger, 2);
        const DrawnFrame reset = draw(*effect);
        EXPECT_TRUE(reset.showsEverywhere(ownCoordinate(reset)));
    }
}

TEST_F(NoisePickEffectTest, AMenuCellAdvancesOneFrameInTwentyOne) {
    auto effect = make<NoisePickEffect>(landscape);
    resize(*effect, landscape, false);
    for (int i = 0; i < 11; ++i) draw(*effect);
    EXPECT_EQ(effect->steps(), 1);  // the counter starts at 10
    for (int i = 0; i < 21; ++i) draw(*effect);
    EXPECT_EQ(effect->steps(), 2);
    resize(*effect, landscape, true);
    for (int i = 0; i < 3; ++i) draw(*effect);
    EXPECT_EQ(effect->steps(), 5);
}

TEST_F(NoisePickEffectTest, PreloadWarmsEveryProgramWithoutAnError) {
    Shader::resetPreloadFlags();
    auto effect = make<NoisePickEffect>(landscape);
    EXPECT_TRUE(effect->needsPreload());
    effect->preload();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(effect->needsPreload());
}

} // namespace
