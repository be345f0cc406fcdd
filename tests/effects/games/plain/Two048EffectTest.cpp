#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/games/plain/Two048Effect.h"
#include "tests/support/GameDriver.h"

namespace {

using Board = std::array<int, Two048Effect::cellCount>;

class Two048EffectTest : public GameTest {
protected:
    // The values on the board once a move has run its course, without the tile it added.
    static Board settledWithoutNewTile(GameDriver& game) {
        game.run(0.3f);
        auto& tiles = game.as<Two048Effect>();
        Board values = tiles.boardValues();
        for (int cell = 0; cell < Two048Effect::cellCount; ++cell)
            if (const auto* tile = tiles.tileAt(cell); tile && tile->isNew) values[std::size_t(cell)] = 0;
        return values;
    }

    // Every cell holds a tile and no two neighbours are equal: no move changes anything.
    static Board stuckBoard() { return {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}; }
};

// Tiles slide as far as they go, those nearest the edge first; two equal tiles become one of
// double the value, and a tile doubles at most once in a move.
TEST_F(Two048EffectTest, AMoveSlidesAndMergesEachTileOnce) {
    struct Case {
        const char* name;
        Board before;
        int dx, dy;
        Board after;
    };
    const Case cases[] = {
        {"2 2 2 2 left", {2, 2, 2, 2}, -1, 0, {4, 4}},
        {"4 2 2 left", {4, 2, 2}, -1, 0, {4, 4}},
        {"2 2 2 2 right", {2, 2, 2, 2}, 1, 0, {0, 0, 4, 4}},
        {"4 4 8 8 left", {4, 4, 8, 8}, -1, 0, {8, 16}},
        {"2 0 2 4 left", {2, 0, 2, 4}, -1, 0, {4, 4}},
        // Column 0 from the bottom: 2, 2, -, 2; upwards the top pair merges first.
        {"a column up", {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2}, 0, 1,
         {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4}},
        {"a column down", {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2}, 0, -1, {4, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = play<Two048Effect>(landscape);
        game.frames(1);
        auto& tiles = game.as<Two048Effect>();
        tiles.setBoard(c.before);
        tiles.moveX(c.dx, c.dy);
        EXPECT_EQ(tiles.state(), Two048Effect::sliding);
        EXPECT_EQ(settledWithoutNewTile(game), c.after);
        EXPECT_EQ(tiles.state(), Two048Effect::idle);
    }
}

// A direction that changes nothing adds its bit; a move that changes something clears them all,
// and four different failed directions in a row start a new game, whose first failed swipe
// does not start yet another.
TEST_F(Two048EffectTest, FailedDirectionsAddUpToANewGame) {
    GameDriver game = play<Two048Effect>(landscape);
    game.frames(1);
    auto& tiles = game.as<Two048Effect>();
    tiles.setBoard({2, 4, 0, 0});
    tiles.moveX(-1, 0);
    EXPECT_EQ(tiles.failedMoves(), Two048Effect::left);
    tiles.moveX(0, -1);
    EXPECT_EQ(tiles.failedMoves(), Two048Effect::left | Two048Effect::down);
    tiles.moveX(1, 0);
    EXPECT_EQ(tiles.failedMoves(), 0);

    tiles.setBoard(stuckBoard());
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {-1, 0}, {1, 0}, {0, 1}}) tiles.moveX(dx, dy);
    EXPECT_EQ(tiles.failedMoves(), Two048Effect::left | Two048Effect::right | Two048Effect::up);
    EXPECT_EQ(tiles.boardValues(), stuckBoard());
    tiles.moveX(0, -1);
    const Board fresh = tiles.boardValues();
    EXPECT_EQ(std::count_if(fresh.begin(), fresh.end(), [](int v) { return v != 0; }), 2) << "a new game";
    EXPECT_EQ(tiles.failedMoves(), 0);
    EXPECT_EQ(tiles.state(), Two048Effect::popping);

    // Swipes left until one changes nothing (a new tile lands where it cannot move left).
    Board before{};
    for (int swipe = 0; swipe < 100 && tiles.failedMoves() == 0; ++swipe) {
        game.run(0.3f);
        before = tiles.boardValues();
        tiles.moveX(-1, 0);
    }
    ASSERT_EQ(tiles.failedMoves(), Two048Effect::left);
    EXPECT_EQ(tiles.boardValues(), before) << "one failed swipe on the new board started another";
}

// A move that arrives while the last slide still runs completes that slide's merges first.
TEST_F(Two048EffectTest, AMoveDuringASlideKeepsItsMerges) {
    GameDriver game = play<Two048Effect>(landscape);
    game.frames(1);
    auto& tiles = game.as<Two048Effect>();
    tiles.setBoard({2, 2});
    tiles.moveX(-1, 0);
    int added = 0;
    for (int cell = 0; cell < Two048Effect::cellCount; ++cell)
        if (const auto* tile = tiles.tileAt(cell); tile && tile->isNew) added = tile->value;
    ASSERT_NE(added, 0);
    game.frames(2);
    ASSERT_EQ(tiles.state(), Two048Effect::sliding);
    tiles.moveX(1, 0);
    const Board after = settledWithoutNewTile(game);
    int total = 0;
    for (int value : after) total += value;
    EXPECT_EQ(total, 4 + added) << "the pair that was still sliding became a 4";
}

TEST_F(Two048EffectTest, AValueChoosesItsPictureAndHowOftenItRepeats) {
    struct Case {
        int value, picture, rows, columns;
    };
    const Case cases[] = {{2, 0, 1, 1},    {4, 1, 1, 2},    {8, 2, 2, 2},     {16, 3, 2, 4},
                          {32, 4, 4, 4},   {64, 5, 4, 8},   {128, 6, 8, 8},   {256, 7, 8, 16},
                          {512, 8, 16, 16}, {1024, 9, 16, 32}, {2048, 10, 32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        int rows = 0, columns = 0;
        Two048Effect::repeatsForValue(c.value, rows, columns);
        EXPECT_EQ(Two048Effect::pictureIndexForValue(c.value), c.picture);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows * columns, c.value / 2);
    }
}

// On the board a tile carries its picture value / 2 times: a 4 shows two copies side by side, an 8
// four in a square; a 2 shows the picture once.
TEST_F(Two048EffectTest, TilesShowThePictureRepeated) {
    struct Case {
        int value, rows, columns;
    };
    for (const Case& c : {Case{2, 1, 1}, Case{4, 1, 2}, Case{8, 2, 2}}) {
        SCOPED_TRACE(c.value);
        GameDriver game = play<Two048Effect>({256, 256});
        game.frames(1);
        auto& tiles = game.as<Two048Effect>();
        Board board{};
        board[5] = c.value; // column 1, row 1: centred at (-0.25, -0.25)
        tiles.setBoard(board);
        game.frames(1);
        const DrawnFrame frame = game.lastFrame();
        const float half = 0.46f / 2, left = -0.25f - half, bottom = -0.25f - half;
        // The same place of each copy shows the same picture coordinate.
        auto shownInCopy = [&](int row, int column, float across = 0.3f) {
            const float w = 2 * half / float(c.columns), h = 2 * half / float(c.rows);
            return frame.shownAt({left + w * (float(column) + across), bottom + h * (float(row) + 0.6f)});
        };
        const auto first = shownInCopy(0, 0);
        ASSERT_TRUE(first);
        for (int row = 0; row < c.rows; ++row)
            for (int column = 0; column < c.columns; ++column) {
                const auto shown = shownInCopy(row, column);
                ASSERT_TRUE(shown);
                EXPECT_NEAR(shown->x, first->x, 0.02f) << row << ", " << column;
                EXPECT_NEAR(shown->y, first->y, 0.02f) << row << ", " << column;
            }
        // Within one copy the picture changes from side to side.
        const auto across = shownInCopy(0, 0, 0.9f);
        ASSERT_TRUE(across);
        EXPECT_GT(std::fabs(across->x - first->x), 0.2f);
    }
}

// A swipe moves once it passes the threshold (0.1 on a desktop, 0.2 on a phone), horizontal before
// vertical; a shorter one may still move later in the same touch, and after a move the rest of
// the touch is ignored.
TEST_F(Two048EffectTest, ASwipeMovesOncePastItsThreshold) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        environment->phone = phone;
        GameDriver game = play<Two048Effect>(landscape);
        game.frames(1);
        auto& tiles = game.as<Two048Effect>();
        tiles.setBoard({0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
        game.press(game.fractionOf({0, 0}));
        game.moveTo(game.fractionOf({-0.15f, 0.05f}));
        EXPECT_EQ(tiles.state() == Two048Effect::sliding, !phone);
        game.moveTo(game.fractionOf({-0.25f, 0.3f}));
        EXPECT_EQ(tiles.state(), Two048Effect::sliding);
        game.release();
        const Board after = settledWithoutNewTile(game);
        EXPECT_EQ(after[0], 2) << "moved left";
        EXPECT_EQ(after[12], 4);
        game.press(game.fractionOf({0, 0}));
        game.moveTo(game.fractionOf({0.3f, 0}));
        game.moveTo(game.fractionOf({-0.6f, 0}));
        game.release();
        const Board right = settledWithoutNewTile(game);
        EXPECT_EQ(right[0], 0) << "one move a touch: right, not back left";
        EXPECT_NE(right[3], 0);
    }
}

} // namespace
