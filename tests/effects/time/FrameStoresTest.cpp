/*
 * Checks the arithmetic that places frames in a store, then the effects that fill and replay such
 * stores. The plain tests compare viewports, touched cells and fitted sizes with tables. Most
 * fixture tests set a solid live colour, draw frames with a chosen time step and read pixels back,
 * so the colour of a cell tells which frame it holds. Taps come before the new colour and the
 * draw, and the filler flag marks a waiting picture that must not be kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "effects/time/FilmEffect.h"
#include "effects/time/FrameCells.h"
#include "effects/time/FrameStoreSize.h"
#include "effects/time/SlowMotionEffect.h"
#include "effects/time/SnapshotsEffect.h"
#include "effects/time/TimeLapseEffect.h"
#include "effects/time/WangChungEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/RenderTexture.h"
#include "tests/effects/time/TimeEffectTest.h"

// The effects that freeze frames of the live picture into one store and show them again.

namespace {

constexpr Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, grey{96, 96, 96, 255},
    magenta{255, 0, 255, 255}, yellow{255, 255, 0, 255}, white{255, 255, 255, 255}, empty{0, 0, 0, 0};
// RGBA 5551 stores keep five bits a colour channel.
constexpr int storeTolerance = 9;

TEST(FrameCells, GridCellViewportsCountRowsFromTheTop) {
    struct Case {
        int k, gridX, gridY, width, height;
        CellViewport expected;
    };
    // Viewports count y from the bottom while cells count from the top. Cell 4 of 3 x 3 is column
    // 1, row 1, at x = 30, y = (3 - 1 - 1) x 20 = 20. Uneven widths are cut: 100 / 3 gives cells
    // of 33, and cell 2 starts at 66, leaving one pixel column over.
    const Case cases[] = {{0, 3, 3, 90, 60, {0, 40, 30, 20}},  {4, 3, 3, 90, 60, {30, 20, 30, 20}},
                          {8, 3, 3, 90, 60, {60, 0, 30, 20}},  {1, 2, 1, 100, 50, {50, 0, 50, 50}},
                          {2, 3, 1, 100, 40, {66, 0, 33, 40}}, {63, 8, 8, 64, 64, {56, 0, 8, 8}}};
    for (const Case& c : cases)
        EXPECT_EQ(gridCellViewport(c.k, c.gridX, c.gridY, c.width, c.height), c.expected) << c.k << " of " << c.gridX
                                                                                           << " x " << c.gridY;
}

TEST(FrameCells, ATouchMeansTheCellUnderItAndTheFarEdgesTheLastCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        platform::Point p;
        int gridX, gridY;
        bool fromBottom;
        std::optional<int> expected;
    };
    // A wide view: x in -2..2, y in -1..1.
    const Case cases[] = {
        {{-1.9f, 0.9f}, 3, 3, false, 0},   // top left
        {{0, 0}, 3, 3, false, 4},          // middle
        {{1.9f, -0.9f}, 3, 3, false, 8},   // bottom right
        {{2, 0}, 3, 3, false, 5},          // the right edge itself: the last column
        {{0, -1}, 3, 3, false, 7},         // the bottom edge itself: the last row
        {{2, -1}, 2, 2, false, 3},         // the far corner
        {{-2.5f, 1.5f}, 3, 3, false, 0},   // outside the view, up and left
        {{1.9f, 0.9f}, 5, 1, false, 4},    // one row
        {{-1.9f, 0.9f}, 3, 3, true, 6},    // rows from the bottom: top left is the last row
        {{0, 1}, 1, 4, true, 3},           // rows from the bottom: the top edge
        {{nan, 0}, 3, 3, false, std::nullopt},
    };
    // The arguments 2 and 1 are half the view's width and height. For (1.9, -0.9) in 3 x 3 the
    // column is 3.9 / 4 x 3 = 2.9, cut to 2, and the row from the top 1.9 / 2 x 3 = 2.85, cut to
    // 2: cell 2 x 3 + 2 = 8. At x = 2 the column would come out as 3, so it is held at 2. A NaN
    // has no cell at all.
    for (const Case& c : cases)
        EXPECT_EQ(gridCellAtPoint(c.p, 2, 1, c.gridX, c.gridY, c.fromBottom), c.expected)
            << "(" << c.p.x << ", " << c.p.y << ") in " << c.gridX << " x " << c.gridY;
}

TEST(FrameCells, SixteenFramesGoDownTheColumnsFromTheBottom) {
    struct Case {
        int n;
        CellViewport viewport;
        float s, t;  // where the cell's matrix puts the unit square's origin
    };
    // Column n / 4, row n % 4 from the bottom, with n taken modulo 16: frame 4 opens the second
    // column at x = 40, and frame 17 lands where frame 1 did.
    const Case cases[] = {{0, {0, 0, 40, 30}, 0, 0},          {1, {0, 30, 40, 30}, 0, 0.25f},
                          {4, {40, 0, 40, 30}, 0.25f, 0},     {15, {120, 90, 40, 30}, 0.75f, 0.75f},
                          {17, {0, 30, 40, 30}, 0, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_EQ(atlasCellViewport(c.n, {40, 30}), c.viewport) << c.n;
        // The matrix scales the unit square to a quarter; elements 6 and 7 hold the shift, column
        // / 4 and row / 4, so frame 15 gives 0.75 twice.
        const Mat3 m = atlasCellMatrix(c.n);
        EXPECT_FLOAT_EQ(m[0], 0.25f);
        EXPECT_FLOAT_EQ(m[6], c.s) << c.n;
        EXPECT_FLOAT_EQ(m[7], c.t) << c.n;
    }
}

TEST(FrameStoreSize, CellsShrinkUntilTheStoreFitsTheTextureLimit) {
    struct Case {
        platform::Size cell;
        int columns, rows, limit;
        platform::Size expected;
    };
    // One scale serves both sides. For 1280 x 720 in three columns under 2048 it is 2048 / 3840 =
    // 0.533, giving 682.7 x 384, and only then are fractions cut. A limit of 0 means no limit, and
    // an empty cell comes back unchanged.
    const Case cases[] = {{{640, 360}, 4, 4, 8192, {640, 360}},     {{2560, 1440}, 4, 4, 8192, {2048, 1152}},
                          {{1280, 720}, 3, 1, 2048, {682, 384}},    {{1280.7f, 720.2f}, 1, 1, 0, {1280, 720}},
                          {{40, 30}, 4, 4, 64, {16, 12}},           {{0, 30}, 4, 4, 64, {0, 30}}};
    for (const Case& c : cases) {
        const platform::Size fitted = cellSizeFitting(c.cell, c.columns, c.rows, c.limit);
        EXPECT_EQ(fitted, c.expected) << c.cell.width << " x " << c.cell.height << " limit " << c.limit;
        // The empty cell keeps its height of 30, and four rows of it would exceed 64, so it is
        // left out of this check.
        if (c.limit > 0 && fitted.width > 0) {
            EXPECT_LE(fitted.width * c.columns, c.limit);
            EXPECT_LE(fitted.height * c.rows, c.limit);
        }
    }
}

using FrameStoreTest = TimeEffectTest;

std::vector<Rgba> cellColours(const RenderTarget& target, int cells) {
    std::vector<Rgba> colours;
    const int width = target.width() / cells;
    for (int i = 0; i < cells; ++i)
        colours.push_back(TimeEffectTest::pixel(target, i * width + width / 2, target.height() / 2));
    return colours;
}

void expectCells(const RenderTarget& target, const std::vector<Rgba>& expected, const std::string& label) {
    const std::vector<Rgba> shown = cellColours(target, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(near(shown[i], expected[i], storeTolerance)) << label << ": cell " << i << " is " << shown[i];
}

TEST_F(FrameStoreTest, EachSnapshotCellKeepsItsFrameAndATapPinsTheLiveOne) {
    RenderTarget target(90, 30);
    auto grid = prepared<SnapshotsEffect>(target, 3, 1);
    constexpr float step = 0.5f;  // more than the 0.4 s between advances
    struct Frame {
        Rgba live;
        std::function<void()> before;
        std::vector<Rgba> cells;
    };
    // The first frame goes to cell 1, not cell 0, and the third wraps round to cell 0. The tap in
    // the middle of the view names cell 1, which then takes each new live frame, white and then
    // yellow, although the time for an advance has passed. returnToMenu releases it, and grey goes
    // to cell 2.
    const Frame frames[] = {
        {red, nullptr, {empty, red, empty}},
        {green, nullptr, {empty, red, green}},
        {blue, nullptr, {blue, red, green}},
        {white, [&] { grid->tapAtPoint({0, 0}); }, {blue, white, green}},
        {yellow, nullptr, {blue, yellow, green}},
        {grey, [&] { grid->returnToMenu(); }, {blue, yellow, grey}},
    };
    int index = 0;
    for (const Frame& f : frames) {
        if (f.before) f.before();
        setSolidSource(f.live);
        drawFrame(*grid, target, step);
        expectCells(target, f.cells, "frame " + std::to_string(index++));
    }
}

TEST_F(FrameStoreTest, TheWaitingPictureIsNeverLeftInASnapshotCell) {
    RenderTarget target(90, 30);
    auto grid = prepared<SnapshotsEffect>(target, 3, 1);
    setSolidSource(magenta);
    environment->filler = true;
    drawFrame(*grid, target, 0.5f);
    environment->filler = false;
    setSolidSource(red);
    drawFrame(*grid, target, 0.5f);
    // Had the waiting picture counted as a shot, red would be in cell 2 and magenta still in cell
    // 1.
    expectCells(target, {empty, red, empty}, "the first real frame replaced the waiting picture");
    setSolidSource(green);
    drawFrame(*grid, target, 0.5f);
    expectCells(target, {empty, red, green}, "then the grid moves on");
}

TEST_F(FrameStoreTest, TheRandomSnapshotGridRefreshesACellAnywhereEachFrame) {
    RenderTarget target(64, 64);
    auto grid = prepared<SnapshotsEffect>(target, 8, 8, true);
    RandomGeneratorLock lock;
    randomSeed(7);
    std::set<int> cells;
    for (int i = 0; i < 40; ++i) {
        drawFrame(*grid, target);
        cells.insert(grid->currentShot());
    }
    // Forty independent picks among 64 cells hit about 30 different ones on average, so 20 leaves
    // room for an unlucky seed.
    EXPECT_GT(cells.size(), 20u);
}

TEST_F(FrameStoreTest, TheTimeLapsePlaysOnlyTheFramesTakenAndShowsATappedOneAtOnceBrighter) {
    RenderTarget target(16, 16);
    auto lapse = prepared<TimeLapseEffect>(target);
    constexpr float step = 0.04f;  // the playback moves on every draw; no automatic frame after a tap
    const Rgba brightGrey{144, 144, 144, 255};
    struct Frame {
        Rgba live;
        bool tap;
        Rgba shown;
    };
    const Frame frames[] = {
        {red, false, red},          // the first frame is taken and shown
        {grey, true, brightGrey},   // a tapped frame shows at once, 1.5 times brighter
        {blue, false, grey},        // then as it is; blue is never taken
        {blue, false, red},         // playback loops over the two frames taken
        {blue, false, red},
        {blue, false, grey},
        {blue, false, red},
    };
    int index = 0;
    for (const Frame& f : frames) {
        // The tap only asks for a shot: the picture is taken in the draw that follows, which is
        // why the tapped frame is grey and not the red still set here.
        if (f.tap) lapse->tapAtPoint({0, 0});
        setSolidSource(f.live);
        drawFrame(*lapse, target, step);
        EXPECT_TRUE(near(pixel(target, 8, 8), f.shown, 12)) << "frame " << index << " shows " << pixel(target, 8, 8);
        ++index;
    }
    EXPECT_EQ(lapse->shotCounter(), 2);
}

template <class E>
class WithSmallTextureLimit : public E {
public:
    static constexpr int limit = 64;

protected:
    // Replaces the real texture limit, so that a 40 x 30 view is already too large for the stores.
    int textureSideLimit() override { return limit; }
};

TEST_F(FrameStoreTest, StoresSeveralViewsWideShrinkToFitTheTextureLimit) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Effect>()> make;
        std::function<platform::Size(Effect&)> store;
        platform::Size expected;
    };
    auto atlasStore = [](Effect& e) { return dynamic_cast<FrameAtlasEffect&>(e).shotTexture()->size(); };
    // Four by four cells of 40 x 30 need 160 x 120; the scale 64 / 160 makes them 16 x 12 and the
    // store 64 x 48. The film's three cells in a row scale by 64 / 120 to 21 x 16, so its store is
    // 63 wide, not 64.
    const Case cases[] = {
        {"time-lapse", [] { return std::make_shared<WithSmallTextureLimit<TimeLapseEffect>>(); }, atlasStore, {64, 48}},
        {"slow motion", [] { return std::make_shared<WithSmallTextureLimit<SlowMotionEffect>>(); }, atlasStore, {64, 48}},
        {"film", [] { return std::make_shared<WithSmallTextureLimit<FilmEffect>>(); },
         [](Effect& e) { return dynamic_cast<FilmEffect&>(e).shotTexture()->size(); }, {63, 16}},
    };
    setSolidSource(red);
    for (const Case& c : cases) {
        RenderTarget target(40, 30);
        std::shared_ptr<Effect> effect = c.make();
        prepare(*effect, target);
        for (int i = 0; i < 3; ++i) drawFrame(*effect, target, 0.5f);
        EXPECT_EQ(c.store(*effect), c.expected) << c.name;
        EXPECT_TRUE(near(pixel(target, 20, 15), red, storeTolerance)) << c.name << " shows " << pixel(target, 20, 15);
    }
}

TEST_F(FrameStoreTest, TheSlowMotionReplaysThreeToTenPassesBeforeRecordingAgain) {
    constexpr float step = 0.01f;
    RandomGeneratorLock lock;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        randomSeed(seed);
        RenderTarget target(16, 16);
        auto replay = prepared<SlowMotionEffect>(target);
        // The passes are runs in one direction; they start at 1 because the first run has no turn
        // before it.
        int passes = 1, motion = 0, held = 0, longestHold = 0, previous = replay->currentFrame();
        bool restarted = false;
        for (int draw = 0; draw < 20000 && !restarted; ++draw) {
            drawFrame(*replay, target, step);
            // A shot counter back at 0 marks a new recording. Leaving here keeps the frame
            // number's jump to the start from being counted as a turn.
            restarted = replay->shotCounter() == 0;
            if (restarted) break;
            const int delta = replay->currentFrame() - previous;
            previous = replay->currentFrame();
            if (delta == 0) {
                longestHold = std::max(longestHold, ++held);
                continue;
            }
            held = 0;
            // A turn is a change of sign between two moves, with holds skipped: steps of 1, 0, 1,
            // -1 make two passes.
            if (motion != 0 && (delta > 0) != (motion > 0)) ++passes;
            // Backwards the frames change on every draw.
            if (delta < 0) {
                EXPECT_EQ(delta, -1) << "seed " << seed;
            }
            motion = delta;
        }
        ASSERT_TRUE(restarted) << "seed " << seed;
        EXPECT_GE(passes, 3) << "seed " << seed;
        EXPECT_LE(passes, 10) << "seed " << seed;
        // Forwards a frame is held for at most 0.1 s (plus the bounce's draw).
        EXPECT_LE(longestHold, 12) << "seed " << seed;
    }
}

TEST_F(FrameStoreTest, TheStrobeAlternatesLiveAndFrozenAndNeverFreezesTheWaitingPicture) {
    RenderTarget target(16, 16);
    auto strobe = prepared<WangChungEffect>(target);
    constexpr float step = 0.05f;  // the phases last 0.08 s: they turn every second draw
    struct Frame {
        Rgba live;
        bool waitingPicture, tap;
        Rgba shown;
    };
    // Red stays in the store through the live phase: the sixth draw shows it again while green is
    // live. The tap then replaces it with blue.
    const Frame frames[] = {
        {magenta, true, false, magenta},  // the waiting picture shows live, and is not frozen
        {red, false, false, red},         // the first real frame is frozen and shown
        {green, false, false, red},
        {green, false, false, green},     // live
        {green, false, false, green},
        {green, false, false, red},       // frozen again
        {blue, false, true, blue},        // a tap freezes the live picture
    };
    int index = 0;
    for (const Frame& f : frames) {
        if (f.tap) strobe->tapAtPoint({0, 0});
        environment->filler = f.waitingPicture;
        setSolidSource(f.live);
        drawFrame(*strobe, target, step);
        EXPECT_TRUE(near(pixel(target, 8, 8), f.shown, storeTolerance))
            << "frame " << index << " shows " << pixel(target, 8, 8);
        ++index;
    }
    EXPECT_FALSE(strobe->autoAdvance());
}

} // namespace
