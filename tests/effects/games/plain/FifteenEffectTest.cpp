#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "effects/games/plain/FifteenEffect.h"
#include "tests/support/GameDriver.h"

namespace {

class FifteenEffectTest : public GameTest {
protected:
    // A 4 x 4 puzzle after its first shuffle move was cut short by a touch: still, not shuffling.
    GameDriver stoppedPuzzle(platform::Size size = landscape) {
        GameDriver game = play<FifteenEffect>(size, true, 4);
        game.frames(1);
        auto& puzzle = game.as<FifteenEffect>();
        EXPECT_TRUE(puzzle.animatingTile());
        game.tap(corner());
        game.frames(1);
        EXPECT_FALSE(puzzle.shuffling());
        EXPECT_FALSE(puzzle.animatingTile());
        return game;
    }

    // The view's top left corner, on whatever tile lies there.
    static platform::Point corner() { return {0.01f, 0.01f}; }

    // The middle of a slot's tile as a view fraction (the puzzle's -1..1 square fills the view).
    static platform::Point middleOf(const FifteenEffect& puzzle, int slot) {
        const platform::Point o = puzzle.slotOrigin(slot);
        const float half = puzzle.tileSide() / 2;
        return {(o.x + half + 1) / 2, (1 - (o.y + half)) / 2};
    }

    // A slot next to the gap: left of it in its row when there is one, else right of it.
    static int neighbourOfGap(const FifteenEffect& puzzle) {
        const int gap = puzzle.emptySlot(), w = puzzle.width();
        return gap % w > 0 ? gap - 1 : gap + 1;
    }
};

// A tile released past half way slides into the gap; released short of it, it slides back.
TEST_F(FifteenEffectTest, AReleasedTileGoesWhereItIsNearer) {
    for (const float part : {0.4f, 0.6f}) {
        SCOPED_TRACE(part);
        GameDriver game = stoppedPuzzle();
        auto& puzzle = game.as<FifteenEffect>();
        const auto before = puzzle.arrangement();
        const int gap = puzzle.emptySlot(), tile = neighbourOfGap(puzzle);
        const platform::Point from = middleOf(puzzle, tile), to = middleOf(puzzle, gap);
        game.drag(from, {from.x + (to.x - from.x) * part, from.y}, 0.2f);
        EXPECT_TRUE(puzzle.animatingTile());
        game.run(1);
        EXPECT_FALSE(puzzle.animatingTile());
        auto expected = before;
        if (part > 0.5f) std::swap(expected[std::size_t(gap)], expected[std::size_t(tile)]);
        EXPECT_EQ(puzzle.arrangement(), expected);
    }
}

// A touch on the gap or on a tile that does not border it moves nothing, however it is dragged.
TEST_F(FifteenEffectTest, OnlyATileBesideTheGapMoves) {
    GameDriver game = stoppedPuzzle();
    auto& puzzle = game.as<FifteenEffect>();
    const auto before = puzzle.arrangement();
    const int gap = puzzle.emptySlot(), w = puzzle.width();
    // Diagonal from the gap, and two along its row.
    const int diagonal = gap / w > 0 ? gap - w + (gap % w > 0 ? -1 : 1) : gap + w + (gap % w > 0 ? -1 : 1);
    const int twoAlong = gap % w >= 2 ? gap - 2 : gap + 2;
    for (const int slot : {gap, diagonal, twoAlong}) {
        SCOPED_TRACE(slot);
        game.drag(middleOf(puzzle, slot), middleOf(puzzle, gap), 0.2f);
        game.run(1);
        EXPECT_EQ(puzzle.arrangement(), before);
    }
}

// A touch while a tile slides puts it at once where it was heading.
TEST_F(FifteenEffectTest, ATouchDuringAMoveCompletesIt) {
    GameDriver game = stoppedPuzzle();
    auto& puzzle = game.as<FifteenEffect>();
    const int gap = puzzle.emptySlot(), tile = neighbourOfGap(puzzle);
    const auto before = puzzle.arrangement();
    const platform::Point from = middleOf(puzzle, tile), to = middleOf(puzzle, gap);
    game.drag(from, {from.x + (to.x - from.x) * 0.7f, from.y}, 0.1f);
    game.frames(1);
    ASSERT_TRUE(puzzle.animatingTile());
    game.press(middleOf(puzzle, gap));
    EXPECT_FALSE(puzzle.animatingTile());
    EXPECT_EQ(puzzle.arrangement()[std::size_t(gap)], before[std::size_t(tile)]);
    EXPECT_EQ(puzzle.emptySlot(), tile);
    game.release();
}

// Shuffling keeps a permutation with one gap, never moves the tile it moved last, and goes on
// again when the effect is left.
TEST_F(FifteenEffectTest, TheShuffleKeepsOneGapAndNeverMovesATileTwiceRunning) {
    for (const int width : {4, 5, 6}) {
        SCOPED_TRACE(width);
        GameDriver game = play<FifteenEffect>(landscape, false, width);
        game.step = 0.05f;
        auto& puzzle = game.as<FifteenEffect>();
        int moves = 0, lastMover = -1;
        int gap = puzzle.emptySlot();
        for (int frame = 0; frame < 600; ++frame) {
            game.frames(1);
            const auto homes = puzzle.arrangement();
            ASSERT_EQ(std::count(homes.begin(), homes.end(), -1), 1);
            ASSERT_EQ(std::set<int>(homes.begin(), homes.end()).size(), homes.size());
            if (puzzle.emptySlot() == gap) continue;
            const int mover = homes[std::size_t(gap)];
            EXPECT_NE(mover, lastMover) << "move " << moves;
            lastMover = mover;
            gap = puzzle.emptySlot();
            ++moves;
        }
        EXPECT_GT(moves, 20);
    }
    GameDriver game = stoppedPuzzle();
    auto& puzzle = game.as<FifteenEffect>();
    puzzle.returnToMenu();
    EXPECT_TRUE(puzzle.shuffling());
}

// Each tile shows its own part of the picture, stretched with it on a view that is not square; the
// gap and the gaps between the tiles are left undrawn.
TEST_F(FifteenEffectTest, TilesShowTheirPartOfThePicture) {
    for (const platform::Size size : {landscape, portrait}) {
        SCOPED_TRACE(size.width > size.height ? "landscape" : "portrait");
        GameDriver game = stoppedPuzzle(size);
        auto& puzzle = game.as<FifteenEffect>();
        game.frames(1);
        DrawnFrame frame = game.lastFrame();
        frame.maxX = frame.maxY = 1;
        const auto homes = puzzle.arrangement();
        const float side = puzzle.tileSide(), w = float(puzzle.width());
        auto tileAt = [&](platform::Point p, platform::Point& within) {
            for (int slot = 0; slot < int(homes.size()); ++slot) {
                const platform::Point o = puzzle.slotOrigin(slot);
                within = {(p.x - o.x) / side, (p.y - o.y) / side};
                if (within.x >= 0.05f && within.x <= 0.95f && within.y >= 0.05f && within.y <= 0.95f) return slot;
            }
            return -1;
        };
        EXPECT_TRUE(frame.showsEverywhere([&](platform::Point p) -> std::optional<platform::Point> {
            platform::Point within;
            const int slot = tileAt(p, within);
            if (slot < 0 || homes[std::size_t(slot)] < 0) return std::nullopt;
            const int home = homes[std::size_t(slot)];
            return platform::Point{(float(home % puzzle.width()) + within.x) / w,
                                   (float(home / puzzle.width()) + within.y) / w};
        }));
        EXPECT_TRUE(frame.clearWhere([&](platform::Point p) {
            platform::Point within;
            return tileAt(p, within) == puzzle.emptySlot();
        }));
    }
}

} // namespace
