#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "effects/shape/tiles/Pictograms.h"
#include "effects/shape/tiles/PuzzleMosaicEffect.h"
#include "engine/render/Numeric.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "tests/support/WarpFixture.h"

// The puzzle mosaic on a fake source: which swaps it makes, where the pictogram lies in the
// grid, how it moves on to the next pictogram, and where its button sits.

namespace {

// Brightness rising from left to right across the picture.
struct GradientEnvironment : WarpEnvironment {
    bool gotSourceData() const override { return true; }
    std::optional<SourcePixel> sourcePixelAt(float x, float) const override {
        const auto v = static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255);
        return SourcePixel{v, v, v};
    }
};

class PuzzleMosaicTest : public WarpTest {
protected:
    void SetUp() override {
        WarpTest::SetUp();
        EffectEnvironment::setCurrent(std::make_shared<GradientEnvironment>());
    }
    std::shared_ptr<PuzzleMosaicEffect> makePuzzle() {
        auto puzzle = make<PuzzleMosaicEffect>(portrait);
        puzzle->loadAttribs();
        return puzzle;
    }
};

TEST_F(PuzzleMosaicTest, ThePictogramsAreSixDistinctDarkOnWhiteMaps) {
    std::set<pictograms::Pictogram> distinct;
    for (int i = 0; i < pictograms::count; ++i) {
        const auto& map = pictograms::pictogram(i);
        const auto darkCount = std::count(map.begin(), map.end(), 0);
        EXPECT_GT(darkCount, 30) << i;
        EXPECT_GT(std::count(map.begin(), map.end(), 255), 100) << i;
        distinct.insert(map);
    }
    EXPECT_EQ(distinct.size(), 6u);
}

TEST_F(PuzzleMosaicTest, ThePictogramIsCentredWithItsTopRowUp) {
    auto puzzle = makePuzzle();
    ASSERT_EQ(puzzle->gridSizeX(), 24);
    ASSERT_EQ(puzzle->gridSizeY(), 36);
    EXPECT_EQ(puzzle->getImage(0, 2), 255);   // below the pictogram
    EXPECT_EQ(puzzle->getImage(0, 33), 255);  // above it
    const auto& map = pictograms::pictogram(0);
    EXPECT_EQ(puzzle->getImage(5, 29), map[5]);             // its top row
    EXPECT_EQ(puzzle->getImage(7, 6), map[23 * 24 + 7]);    // its bottom row
}

TEST_F(PuzzleMosaicTest, SwapsMoveBrighterCellsToBrighterPlacesAndOthersHome) {
    auto puzzle = makePuzzle();
    // Row 18 of the bordered checkerboard: its dark border at x 0, a white square at x 2.
    puzzle->nextPicture();
    ASSERT_EQ(puzzle->getImage(0, 18), 0);
    ASSERT_EQ(puzzle->getImage(2, 18), 255);
    // A bright cell (from the right) shown at the dark place, a dark one (from the left) at the white one.
    const int bright = 18 * 24 + 20, dark = 18 * 24 + 1;
    auto& grid = const_cast<std::vector<int>&>(puzzle->grid());
    std::swap(grid[18 * 24 + 0], grid[bright]);
    std::swap(grid[18 * 24 + 2], grid[dark]);
    EXPECT_GT(puzzle->getBrightness(bright), puzzle->getBrightness(dark));
    EXPECT_TRUE(puzzle->trySwap(0, 18, 2, 18));
    EXPECT_EQ(grid[18 * 24 + 2], bright);
    EXPECT_FALSE(puzzle->trySwap(0, 18, 2, 18));
    // Where the pictogram is alike (both below it) cells move only nearer their homes.
    ASSERT_EQ(puzzle->getImage(0, 0), puzzle->getImage(1, 0));
    std::swap(grid[0], grid[1]);
    EXPECT_TRUE(puzzle->trySwap(0, 0, 1, 0));
    EXPECT_EQ(grid[0], 0);
    EXPECT_FALSE(puzzle->trySwap(0, 0, 1, 0));
    // Swaps only rearrange: every cell is still shown once.
    randomSeed(3);
    for (int i = 0; i < 20; ++i) puzzle->updateGrid();
    std::vector<int> sorted = grid;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i);
}

TEST_F(PuzzleMosaicTest, ADoubleTapOrTheButtonShowsTheNextPictogram) {
    auto puzzle = makePuzzle();
    puzzle->setTapCount(1);
    puzzle->tapAtPoint({0, 0});
    EXPECT_EQ(puzzle->picture(), 0);
    puzzle->setTapCount(2);
    puzzle->tapAtPoint({0, 0});
    EXPECT_EQ(puzzle->picture(), 1);

    auto host = std::make_shared<platform::View>(platform::Rect::make(0, 0, 320, 480));
    puzzle->createUIInView(host.get());
    ASSERT_TRUE(puzzle->nextButton());
    puzzle->positionUIInRect(platform::Rect::make(0, 0, 320, 480), false);
    EXPECT_EQ(puzzle->nextButton()->frame().origin.x, 281);
    EXPECT_EQ(puzzle->nextButton()->frame().origin.y, 400);
    EXPECT_EQ(puzzle->nextButton()->frame().size.width, 29);
    EXPECT_EQ(puzzle->nextButton()->frame().size.height, 27);
    puzzle->positionUIInRect(platform::Rect::make(0, 0, 320, 480), true);
    EXPECT_EQ(puzzle->nextButton()->frame().origin.x, 320);
    puzzle->nextButton()->sendActions(platform::ControlEvent::TouchDown);
    EXPECT_EQ(puzzle->picture(), 2);
    // A menu cell moves on by itself.
    resize(*puzzle, landscape, false);
    draw(*puzzle, 0.1f);
    draw(*puzzle, 8.5f);
    EXPECT_EQ(puzzle->picture(), 3);
    EXPECT_EQ(puzzle->gridSizeX(), 36);
}

} // namespace
