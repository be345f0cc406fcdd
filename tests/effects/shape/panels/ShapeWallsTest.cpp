#include <gtest/gtest.h>

#include <cmath>

#include "effects/shape/panels/MultiWall2Effect.h"
#include "effects/shape/panels/MultiWall3Effect.h"
#include "engine/effect/EffectMods.h"
#include "tests/effects/shape/panels/PanelTestSupport.h"

// The walls' cells, their culling on the tilted floor, touches and pinches; and what a cell shows.

namespace {
class ShapeWallsTest : public PanelTest {};

// The tilted floor with every disc drawn with all its corners, whatever its size on screen.
class FullCornerFloor : public MultiWall3Effect {
public:
    using MultiWall3Effect::MultiWall3Effect;
    float pixelRadius(float, float, float) const override { return 0; }
};
} // namespace

TEST_F(ShapeWallsTest, TheFlatWallCoversTheViewWithACellToSpare) {
    MultiWall2Effect wall(2);
    wall.setZoom(4);
    const auto cells = wall.cellRange(1, 1.5f);
    EXPECT_EQ(cells.firstColumn, -3);
    EXPECT_EQ(cells.lastColumn, 3);
    EXPECT_EQ(cells.firstRow, -4);
    EXPECT_EQ(cells.lastRow, 4);
}

TEST_F(ShapeWallsTest, PinchesKeepTheZoomWithinItsLimits) {
    auto wall = make<MultiWall2Effect>(landscape, 2);
    EXPECT_EQ(wall->zoom(), 4);
    wall->rotateBy(0.3f, -std::log(2.0f));
    EXPECT_NEAR(wall->zoom(), 8, 1e-4);
    wall->rotateBy(0, -10);
    EXPECT_EQ(wall->zoom(), MultiWall2Effect::maxZoom);
    wall->rotateBy(0, 10);
    EXPECT_EQ(wall->zoom(), MultiWall2Effect::minZoom);
    wall->rotateBy(0, NAN);
    EXPECT_EQ(wall->zoom(), MultiWall2Effect::minZoom);
}

TEST_F(ShapeWallsTest, AFlingSetsTheWallScrollingAndATapStopsItUnderTheFinger) {
    auto wall = make<MultiWall2Effect>(landscape, 2);
    draw(*wall);
    wall->dragDoneWithDx(0.2f, -0.1f);
    draw(*wall, 0.1f);
    EXPECT_EQ(wall->velocity().x, 0.2f);
    wall->tapAtPoint({0.31f, -0.2f});
    EXPECT_EQ(wall->velocity().x, 0);
    EXPECT_EQ(wall->velocity().y, 0);
    draw(*wall, 0.1f);
    // Kept within one cell: 0.31 and -0.2 less whole cells of 0.5.
    EXPECT_NEAR(wall->offset().x, 0.31f, 1e-5);
    EXPECT_NEAR(wall->offset().y, -0.2f, 1e-5);
}

TEST_F(ShapeWallsTest, AThumbnailDrawsAtTheMenuZoom) {
    auto wall = make<MultiWall3Effect>(landscape, 67);
    wall->setZoom(20);
    resize(*wall, landscape, false);
    draw(*wall);
    EXPECT_EQ(wall->zoom(), 4);
}

TEST_F(ShapeWallsTest, CellsBeyondTheTiltedFloorsViewAreLeftOut) {
    auto floor = make<MultiWall3Effect>(wide, 2);
    draw(*floor);
    const auto cells = floor->cellRange(floor->maxX(), floor->maxY());
    const int all = (cells.lastColumn - cells.firstColumn + 1) * (cells.lastRow - cells.firstRow + 1);
    EXPECT_GT(floor->lastCellCount(), 0);
    EXPECT_LT(floor->lastCellCount(), all);
    // The floor's middle is in view, a point far down the floor's far end is not.
    EXPECT_TRUE(floor->pointIsVisible(0, 0));
    EXPECT_FALSE(floor->pointIsVisible(0, 40));
    EXPECT_FALSE(floor->pointIsVisible(40, 0));
    // The zoom adjustment scales the floor: less of it is in view.
    auto mods = std::make_shared<EffectMods>();
    mods->setZoom(1.5f);
    floor->setEffectMods(mods);
    draw(*floor);
    const int zoomedIn = floor->lastCellCount();
    floor->setEffectMods(nullptr);
    draw(*floor);
    EXPECT_LT(zoomedIn, floor->lastCellCount());
}

TEST_F(ShapeWallsTest, EveryCellShowsThePicturesMiddleAtItsCentre) {
    for (int code : {2, 1, 67}) {
        auto wall = make<MultiWall2Effect>(wide, code);
        wall->tapAtPoint({0, 0});
        const DrawnFrame frame = draw(*wall);
        const float d = 1 / wall->zoom();
        int checked = 0;
        for (int c = -2; c <= 2; ++c)
            for (int r = -1; r <= 1; ++r) {
                const std::optional<platform::Point> shown = frame.shownAt({2 * c * d, 2 * r * d});
                ASSERT_TRUE(shown.has_value()) << code << " cell " << c << "," << r;
                EXPECT_NEAR(shown->x, 0.5f, 0.04f) << code << " cell " << c << "," << r;
                EXPECT_NEAR(shown->y, 0.5f, 0.04f) << code << " cell " << c << "," << r;
                ++checked;
            }
        EXPECT_EQ(checked, 15);
    }
    // A circle's rim shows the window's edge: right of a centre the picture's right side.
    auto discs = make<MultiWall2Effect>(wide, 2);
    discs->tapAtPoint({0, 0});
    const DrawnFrame frame = draw(*discs);
    const std::optional<platform::Point> right = frame.shownAt({0.9f / discs->zoom(), 0});
    ASSERT_TRUE(right.has_value());
    EXPECT_GT(right->x, 0.7f);
}

TEST_F(ShapeWallsTest, SmallDiscsOnTheFloorKeepTheirPictureWithFewerCorners) {
    constexpr platform::Size screen{640, 360};
    auto floor = make<MultiWall3Effect>(screen, 2);
    auto full = make<FullCornerFloor>(screen, 2);
    for (auto* wall : {static_cast<MultiWall2Effect*>(floor.get()), static_cast<MultiWall2Effect*>(full.get())}) {
        wall->setZoom(MultiWall2Effect::maxZoom);
        wall->tapAtPoint({0.01f, 0.02f});
    }
    // The near discs are larger on screen than the far ones, and even they need fewer than all corners.
    EXPECT_GT(floor->pixelRadius(0, -0.5f, 0.04f), floor->pixelRadius(0, 1.5f, 0.04f));
    EXPECT_LT(ShapeRenderer::circleCornersForRadius(floor->pixelRadius(0, -0.5f, 0.04f)), ShapeRenderer::circleCorners);
    const DrawnFrame fewer = draw(*floor), all = draw(*full);
    ASSERT_EQ(fewer.rgba.size(), all.rgba.size());
    int drawn = 0, differing = 0, recoloured = 0;
    for (int y = 0; y < fewer.height; ++y)
        for (int x = 0; x < fewer.width; ++x) {
            if (!clear(all.pixel(x, y))) ++drawn;
            if (near(fewer.pixel(x, y), all.pixel(x, y), 2)) continue;
            ++differing;
            if (!clear(fewer.pixel(x, y))) ++recoloured;
        }
    EXPECT_GT(drawn, screen.width * screen.height / 4);
    // What a disc shows is drawn as before; only rim pixels may go, as their centres fall in the
    // sliver between the circle and a chord (an eighth of a pixel deep at most).
    EXPECT_EQ(recoloured, 0);
    EXPECT_LT(differing, drawn / 20) << differing << " of " << drawn;
}
