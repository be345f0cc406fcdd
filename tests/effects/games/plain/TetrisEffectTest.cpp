#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "effects/games/plain/TetrisEffect.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr int columns = TetrisEffect::columns, rows = TetrisEffect::rows;
using Filled = std::array<bool, columns * rows>;
using CellSet = std::set<std::pair<int, int>>;

CellSet turnedCells(int type, int rotation) {
    CellSet cells;
    for (const auto place : TetrisEffect::shapeCells(type)) {
        const auto c = TetrisEffect::turned(type, rotation, place);
        cells.insert({c.x, c.y});
    }
    return cells;
}

Filled boardWith(const std::vector<std::pair<int, int>>& cells) {
    Filled filled{};
    for (auto [x, y] : cells) filled[std::size_t(x + columns * y)] = true;
    return filled;
}

std::vector<std::pair<int, int>> rowsExcept(int firstRow, int lastRow, int emptyColumn) {
    std::vector<std::pair<int, int>> cells;
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 0; x < columns; ++x)
            if (x != emptyColumn) cells.push_back({x, y});
    return cells;
}

class TetrisEffectTest : public GameTest {
protected:
    // A game in the player's hands (a tap far off the board), a frame drawn.
    GameDriver playerGame() {
        GameDriver game = play<TetrisEffect>(landscape);
        game.frames(2);
        game.tap({0.5f, 0.5f});
        game.frames(1);
        return game;
    }

    static void place(GameDriver& game, const Filled& board, int type, int rotation, int x, int y) {
        auto& tetris = game.as<TetrisEffect>();
        tetris.setFilledCells(board);
        tetris.setCurrentPiece(type, rotation, x, y);
    }
};

struct TurnCase {
    int type;
    int rotation;
    CellSet cells;
};

TEST_F(TetrisEffectTest, TurnedShapesCoverTheirCells) {
    const std::vector<TurnCase> cases = {
        // The T: turned about its middle cell.
        {0, 0, {{1, 0}, {1, 1}, {2, 1}, {1, 2}}},
        {0, 1, {{2, 1}, {1, 1}, {1, 2}, {0, 1}}},
        {0, 2, {{1, 2}, {1, 1}, {0, 1}, {1, 0}}},
        {0, 3, {{0, 1}, {1, 1}, {1, 0}, {2, 1}}},
        // The long bar, upright in its box and lying across row 1 or 2.
        {5, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {5, 1, {{2, 1}, {1, 1}, {0, 1}, {-1, 1}}},
        {5, 3, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " rotation " << c.rotation);
        EXPECT_EQ(turnedCells(c.type, c.rotation), c.cells);
    }
    int weights = 0;
    for (int type = 0; type < TetrisEffect::pieceTypes; ++type) {
        weights += TetrisEffect::weight(type);
        const std::size_t size = TetrisEffect::shapeCells(type).size();
        EXPECT_GE(size, 2u);
        EXPECT_LE(size, 6u);
        for (int rotation = 0; rotation < 4; ++rotation)
            EXPECT_EQ(turnedCells(type, rotation).size(), size) << "type " << type << " keeps its cells apart";
    }
    EXPECT_EQ(weights, 23);
}

struct FitCase {
    const char* name;
    int x, y;
    int answer;
};

// The upright bar (cells in box column 1, rows 0 to 3) against the board's edges and a filled cell.
TEST_F(TetrisEffectTest, CheckPieceAnswersWhereThePieceMeetsTheBoard) {
    const std::vector<FitCase> cases = {
        {"inside", 3, 2, TetrisEffect::fits},
        {"against the left edge", -1, 2, TetrisEffect::fits},
        {"off the left", -2, 2, TetrisEffect::offLeft},
        {"off the right", 9, 2, TetrisEffect::offRight},
        {"off the top", 3, -1, TetrisEffect::offTop},
        {"off the bottom", 3, 12, TetrisEffect::offBottom},
        {"on the filled cell", 4, 4, TetrisEffect::blocked},
        {"far off the board, the last cell's finding", -20, 40, TetrisEffect::offBottom},
    };
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        place(game, boardWith({{5, 6}}), 5, 0, 0, 0);
        EXPECT_EQ(tetris.checkPieceAtX(c.x, c.y), c.answer);
    }
}

struct KickCase {
    const char* name;
    std::vector<std::pair<int, int>> filled;
    int x, y;
    int rotation, expectedX, expectedY;
};

TEST_F(TetrisEffectTest, ATapTurnsThePiecePushedAwayFromTheWall) {
    const std::vector<KickCase> cases = {
        {"in the open", {}, 3, 3, 1, 3, 3},
        {"against the left wall", {}, -1, 3, 1, 1, 3},
        {"against the right wall", {}, 8, 3, 1, 7, 3},
        {"into the stack: refused", {{2, 4}}, 3, 3, 0, 3, 3},
    };
    for (const KickCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = playerGame();
        auto& tetris = game.as<TetrisEffect>();
        place(game, boardWith(c.filled), 5, 0, c.x, c.y);
        game.frames(1);
        game.tap({0.5f, 0.5f});
        EXPECT_EQ(tetris.pieceRotation(), c.rotation);
        EXPECT_EQ(tetris.pieceX(), c.expectedX);
        EXPECT_EQ(tetris.pieceY(), c.expectedY);
    }
}

// The tap's length is counted on the frames drawn: a tap inside one frame turns, as does one with
// the clock standing; a press held past 0.2 s does not.
TEST_F(TetrisEffectTest, OnlyAShortTapTurns) {
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    place(game, {}, 0, 0, 3, 3);
    game.frames(1);
    game.press({0.5f, 0.5f});
    game.run(0.3f);
    game.release();
    EXPECT_EQ(tetris.pieceRotation(), 0);
    game.press({0.5f, 0.5f});
    game.frames(2);
    game.release();
    EXPECT_EQ(tetris.pieceRotation(), 1);
}

TEST_F(TetrisEffectTest, ADragDownTwoRowsMovesThePieceTwoRowsOnly) {
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    place(game, {}, 0, 0, 3, 3);
    game.frames(1);
    // Two rows down (0.12 effect units a row, half the view = 1 unit), then sideways.
    game.drag({0.5f, 0.5f}, {0.5f, 0.5f + 0.13f}, 0.1f);
    EXPECT_EQ(tetris.pieceY(), 5);
    EXPECT_EQ(tetris.pieceX(), 3);
    game.press({0.5f, 0.5f});
    game.frames(1);
    game.moveTo({0.5f, 0.57f});
    game.moveTo({0.8f, 0.57f});
    game.release();
    EXPECT_EQ(tetris.pieceY(), 6);
    EXPECT_EQ(tetris.pieceX(), 3) << "no sideways move after a move down in the same touch";
}

struct ScoreCase {
    const char* name;
    std::vector<std::pair<int, int>> filled;
    int score;
};

TEST_F(TetrisEffectTest, ScoreBoardFavoursDeepFlatBoardsWithoutHoles) {
    std::vector<std::pair<int, int>> fullBottom = rowsExcept(14, 14, -1);
    const std::vector<ScoreCase> cases = {
        {"empty", {}, 100 + 3 * 15},
        {"one full row", fullBottom, 100 + 4 + 3 * 14},
        {"a hole under a block", {{0, 13}}, 100 - 4 + 3 * 13},
        {"a tower of three", {{4, 12}, {4, 13}, {4, 14}}, 100 + 3 * 12},
    };
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        tetris.setFilledCells(boardWith(c.filled));
        EXPECT_EQ(tetris.scoreBoard(), c.score);
    }
}

// The landing piece completes the bottom row when the next one comes; the row shrinks, the column
// above falls into it, and meanwhile the new piece waits.
TEST_F(TetrisEffectTest, AFullRowShrinksAndTheRowsAboveComeDown) {
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    place(game, boardWith(rowsExcept(14, 14, 0)), 6, 0, -1, 12);
    const int pieces = tetris.piecesDealt();
    for (int frame = 0; frame < 90 && tetris.piecesDealt() == pieces; ++frame) game.frames(1);
    ASSERT_EQ(tetris.piecesDealt(), pieces + 1);
    EXPECT_TRUE(tetris.cell(5, 14).shrinking);
    EXPECT_FALSE(tetris.okToMove());
    game.run(1);
    EXPECT_TRUE(tetris.okToMove());
    const Filled filled = tetris.filledCells();
    for (int x = 0; x < columns; ++x) {
        EXPECT_EQ(filled[std::size_t(x + columns * 14)], x == 0) << "column " << x;
        EXPECT_EQ(filled[std::size_t(x + columns * 13)], x == 0) << "column " << x;
    }
}

// The rows a landing piece completes do not count against the next piece: it waits until they
// have gone, and the game goes on.
TEST_F(TetrisEffectTest, ASpawnBlockedOnlyByCompletedRowsWaitsForThem) {
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    std::vector<std::pair<int, int>> board = rowsExcept(0, 3, 0);
    board.push_back({0, 4});
    place(game, boardWith(board), 5, 0, -1, 0);
    const int games = tetris.gamesStarted();
    game.run(3);
    EXPECT_EQ(tetris.gamesStarted(), games);
    const Filled filled = tetris.filledCells();
    EXPECT_TRUE(filled[std::size_t(0 + columns * 4)]) << "the cell below the cleared rows stays";
    EXPECT_EQ(std::count(filled.begin(), filled.end(), true), 1 + int(TetrisEffect::shapeCells(tetris.pieceType()).size()));
}

TEST_F(TetrisEffectTest, ThePieceThatFindsNoRoomStartsANewBoard) {
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    // One hole a row, on a diagonal: no row is full and no piece finds two neighbouring holes.
    std::vector<std::pair<int, int>> board;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (x != y % columns) board.push_back({x, y});
    tetris.setFilledCells(boardWith(board));
    const int games = tetris.gamesStarted();
    tetris.newPiece();
    EXPECT_EQ(tetris.gamesStarted(), games + 1);
    EXPECT_EQ(tetris.scoreBoard(), 100 + 3 * 15) << "an empty board";
}

// The cells carry the stored pictures: the board is dealt anew whenever they change, also when a
// picture is replaced by another and their count stays the same, and only then.
TEST_F(TetrisEffectTest, ChangedStoredPicturesDealTheBoardAnew) {
    setStoredPictures(3);
    GameDriver game = playerGame();
    auto& tetris = game.as<TetrisEffect>();
    const int games = tetris.gamesStarted();
    game.frames(3);
    EXPECT_EQ(tetris.gamesStarted(), games) << "pictures that stay keep the board";
    replaceStoredPictures();
    game.frames(1);
    EXPECT_EQ(tetris.gamesStarted(), games + 1);
    setStoredPictures(4);
    game.frames(1);
    EXPECT_EQ(tetris.gamesStarted(), games + 2);
    game.frames(3);
    EXPECT_EQ(tetris.gamesStarted(), games + 2);
}

// The computer player places 500 pieces; its piece never leaves the board.
TEST_F(TetrisEffectTest, TheComputerPlaysFiveHundredPiecesOnTheBoard) {
    GameDriver game = play<TetrisEffect>(landscape);
    game.step = 1.0f / 15;
    auto& tetris = game.as<TetrisEffect>();
    for (int frame = 0; frame < 200000 && tetris.piecesDealt() < 500; ++frame) {
        game.frames(1);
        for (const auto place : TetrisEffect::shapeCells(tetris.pieceType())) {
            const auto c = TetrisEffect::turned(tetris.pieceType(), tetris.pieceRotation(), place);
            const int x = tetris.pieceX() + c.x, y = tetris.pieceY() + c.y;
            ASSERT_TRUE(x >= 0 && x < columns && y >= 0 && y < rows) << "frame " << frame;
        }
    }
    EXPECT_GE(tetris.piecesDealt(), 500);
    EXPECT_TRUE(tetris.isAutoPlaying());
}

} // namespace
