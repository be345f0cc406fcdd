/*
 * Plays the jewel-swapping board game through simulated taps and time, then checks the board, the
 * moving jewels and the counters it exposes. Boards are laid out by formula, so that a test knows
 * beforehand which taps complete a line. Player tests start from playerGame(), tap cells and let
 * frames pass until the board has settled; the automatic-play tests never tap, so the effect goes
 * on making its own moves. Swaps, clearing and falling take simulated time, so results are read
 * only after enough frames have run.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "effects/games/plain/BejeweledEffect.h"
#include "tests/support/GameDriver.h"

namespace {

using Board = BejeweledEffect::Board;
constexpr int columns = BejeweledEffect::columns, rows = BejeweledEffect::rows;

// Colours 1 to 5 with no two alike side by side or one above the other: no line, and colour 0 free
// for the cases to lay out.
Board lineFreeBoard() {
    // Cells are stored row by row. A step right adds 1 and a step down adds 2, modulo 5: row 0
    // starts 1, 2, 3 and column 0 starts 1, 3, 5.
    Board board{};
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) board[std::size_t(x + columns * y)] = 1 + (x + 2 * y) % 5;
    return board;
}

// Every triple of a row or a column holds three colours: the automatic player finds no move.
Board stuckBoard() {
    Board board{};
    // Modulo 6, row 0 starts 0, 1, 2 and column 0 starts 0, 2, 4 before it repeats, so three cells
    // in succession always differ.
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) board[std::size_t(x + columns * y)] = (x + 2 * y) % 6;
    return board;
}

// Finds any three equal neighbours in a row or column, independently of the effect's own line
// check. A longer line is found through its first three cells. The x + 2 bound keeps a triple from
// running on into the next row.
bool hasLine(const Board& board) {
    const auto c = [&](int x, int y) { return board[std::size_t(x + columns * y)]; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x + 2 < columns; ++x)
            if (c(x, y) == c(x + 1, y) && c(x, y) == c(x + 2, y)) return true;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y + 2 < rows; ++y)
            if (c(x, y) == c(x, y + 1) && c(x, y) == c(x, y + 2)) return true;
    return false;
}

class BejeweledEffectTest : public GameTest {
protected:
    // A game on the board, handed to the player.
    GameDriver playerGame(const Board& board) {
        GameDriver game = play<BejeweledEffect>(landscape);
        game.frames(1);
        auto& jewels = game.as<BejeweledEffect>();
        // The tap comes before setBoard(), so the test's board is what stands whatever the tap did
        // to the dealt one.
        game.tap(game.fractionOf({-5, -5}));
        jewels.setBoard(board);
        return game;
    }

    // Taps the middle of a cell. The y is negated because cellRect() and the point given to
    // fractionOf() count it in opposite directions.
    static void tapCell(GameDriver& game, int x, int y) {
        const platform::Rect r = BejeweledEffect::cellRect(x, y);
        game.tap(game.fractionOf({r.midX(), -r.midY()}));
    }

    // Runs at least one frame before the first check, and returns false if the time runs out, so
    // callers must assert the result.
    static bool runUntilSettled(GameDriver& game, float seconds) {
        for (float t = 0; t < seconds; t += game.step) {
            game.frames(1);
            if (game.as<BejeweledEffect>().settled()) return true;
        }
        return false;
    }
};

// Cells given colour 0 on the line-free board, the cell to probe, and the exact set of cells that
// must be marked for removal.
struct LineCase {
    const char* name;
    std::vector<std::pair<int, int>> colourZero;
    std::pair<int, int> probe;
    bool found;
    std::set<std::pair<int, int>> removed;
};

TEST_F(BejeweledEffectTest, CheckLineMarksRowsAndColumnsOfThreeOrMore) {
    const std::vector<LineCase> cases = {
        {"row of three", {{1, 4}, {2, 4}, {3, 4}}, {2, 4}, true, {{1, 4}, {2, 4}, {3, 4}}},
        {"row of two", {{1, 4}, {2, 4}}, {2, 4}, false, {}},
        {"column of four from its end", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}, {5, 0}, true, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
        {"row and column crossing at the probe",
         {{0, 4}, {1, 4}, {2, 4}, {2, 2}, {2, 3}, {2, 5}},
         {2, 4},
         true,
         {{0, 4}, {1, 4}, {2, 4}, {2, 2}, {2, 3}, {2, 5}}},
        {"two in the row, three in the column", {{1, 4}, {2, 4}, {2, 5}, {2, 6}}, {2, 4}, true, {{2, 4}, {2, 5}, {2, 6}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps the shrinking marks of one case out of the next.
        GameDriver game = playerGame(lineFreeBoard());
        auto& jewels = game.as<BejeweledEffect>();
        Board board = lineFreeBoard();
        for (auto [x, y] : c.colourZero) board[std::size_t(x + columns * y)] = 0;
        jewels.setBoard(board);
        EXPECT_EQ(jewels.checkLineX(c.probe.first, c.probe.second), c.found);
        std::set<std::pair<int, int>> removed;
        // The whole board is scanned, so a cell marked by mistake fails too, such as (1, 4) in the
        // last case, where its row holds only two.
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                if (jewels.jewel(x, y).shrinking) removed.insert({x, y});
        EXPECT_EQ(removed, c.removed);
    }
}

TEST_F(BejeweledEffectTest, ASwapThatLinesUpNothingGoesBack) {
    GameDriver game = playerGame(lineFreeBoard());
    auto& jewels = game.as<BejeweledEffect>();
    // Cells (2, 4) and (3, 4) hold 1 and 2; exchanged, row 4 starts 4, 5, 2, 1, 3 and neither
    // column gains a line.
    tapCell(game, 2, 4);
    tapCell(game, 3, 4);
    ASSERT_TRUE(jewels.swapRunning());
    game.run(0.1f);
    EXPECT_NE(jewels.jewel(3, 4).rect.origin.x, jewels.jewel(3, 4).fixedRect.origin.x) << "the jewels move";
    ASSERT_TRUE(runUntilSettled(game, 1));
    EXPECT_EQ(jewels.board(), lineFreeBoard());
    EXPECT_EQ(jewels.swapsBack(), 1);
    EXPECT_EQ(jewels.jewel(3, 4).rect.origin.x, jewels.jewel(3, 4).fixedRect.origin.x);
}

TEST_F(BejeweledEffectTest, ATapAwayFromTheSelectedJewelSelectsTheTappedOne) {
    GameDriver game = playerGame(lineFreeBoard());
    auto& jewels = game.as<BejeweledEffect>();
    tapCell(game, 2, 4);
    tapCell(game, 4, 4);
    EXPECT_FALSE(jewels.swapRunning());
    EXPECT_EQ(jewels.selected(), &jewels.jewel(4, 4));
    // The selection is now (4, 4), so (3, 5) is one column and one row away.
    tapCell(game, 3, 5);
    EXPECT_FALSE(jewels.swapRunning()) << "diagonal neighbours do not swap";
}

// A swap that lines up three clears them; the column falls, refills, and every landing that
// completes a line clears it too, until the board rests with no line on it.
TEST_F(BejeweledEffectTest, ALineClearsAndTheCascadesSettle) {
    Board board = lineFreeBoard();
    // Row 8 starts 0, 0, 4, 0; exchanging its third and fourth cells makes it 0, 0, 0, 4, a line
    // at columns 0 to 2.
    for (auto [x, y] : {std::pair{0, 8}, {1, 8}, {3, 8}}) board[std::size_t(x + columns * y)] = 0;
    GameDriver game = playerGame(board);
    auto& jewels = game.as<BejeweledEffect>();
    tapCell(game, 3, 8);
    tapCell(game, 2, 8);
    game.run(0.3f);
    // Either state will do, as the cleared cell may already be refilling from above by now.
    EXPECT_TRUE(jewels.jewel(0, 8).shrinking || jewels.jewel(0, 8).falling);
    ASSERT_TRUE(runUntilSettled(game, 10));
    EXPECT_FALSE(hasLine(jewels.board()));
    EXPECT_EQ(jewels.swapsBack(), 0);
    // Settled also means that every jewel rests exactly in its own cell, with no remainder of the
    // fall.
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) EXPECT_EQ(jewels.jewel(x, y).rect.origin.y, BejeweledEffect::cellRect(x, y).origin.y);
}

TEST_F(BejeweledEffectTest, EveryAutomaticMoveLinesSomethingUp) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        GameDriver game = play<BejeweledEffect>(landscape);
        game.run(20);
        const auto& jewels = game.as<BejeweledEffect>();
        // Enough moves must have been made for the zero count of swaps back to mean something.
        EXPECT_GT(jewels.automaticMoves(), 5);
        EXPECT_EQ(jewels.swapsBack(), 0);
        EXPECT_LE(jewels.largestBatch(), 300);
        EXPECT_GT(jewels.largestBatch(), 0);
    }
}

TEST_F(BejeweledEffectTest, AStuckBoardIsDealtAnewAfterTwoSeconds) {
    GameDriver game = play<BejeweledEffect>(landscape);
    game.frames(1);
    auto& jewels = game.as<BejeweledEffect>();
    // No tap comes first, so the automatic player still has the board and finds itself without a
    // move.
    jewels.setBoard(stuckBoard());
    game.run(1.9f);
    EXPECT_EQ(jewels.board(), stuckBoard());
    EXPECT_GT(jewels.stumpCounter(), 1.5f);
    // This passes the two-second mark, at 2.1 s in all; the small counter shows that the wait
    // began again with the new deal.
    game.run(0.2f);
    EXPECT_TRUE(jewels.jewel(0, 0).falling) << "a new board falls in";
    EXPECT_LT(jewels.stumpCounter(), 0.2f);
}

TEST_F(BejeweledEffectTest, TheSelectedJewelFlashesTowardsWhiteOnceASecond) {
    const ColorMatrix base = BejeweledEffect::tint(1);
    EXPECT_EQ(BejeweledEffect::highlight(base, 0), base);
    const ColorMatrix bright = BejeweledEffect::highlight(BejeweledEffect::tint(0), 0.5f);
    // Indices 3, 7 and 11, the last entry of each colour channel's four, reach 1 at the middle of
    // the flash.
    for (int channel = 0; channel < 3; ++channel) EXPECT_FLOAT_EQ(bright[std::size_t(4 * channel + 3)], 1);
    // The flash fades as it rose: a quarter second either side of the middle gives the same
    // matrix.
    EXPECT_EQ(BejeweledEffect::highlight(base, 0.25f), BejeweledEffect::highlight(base, 0.75f));
}

} // namespace
