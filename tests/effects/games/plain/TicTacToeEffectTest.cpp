#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "effects/games/plain/TicTacToeEffect.h"
#include "engine/render/Numeric.h"
#include "tests/support/GameDriver.h"

namespace {

using Board = TicTacToeEffect::Board;
constexpr int P = TicTacToeEffect::player, C = TicTacToeEffect::computer;

// Cells, top row first as the board is seen: row 2 is the top.
Board seen(std::array<int, 9> topFirst) {
    Board board{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            board[std::size_t(column + 3 * row)] = topFirst[std::size_t(column + 3 * (2 - row))];
    return board;
}

TEST(TicTacToeRules, WinningAndBlockingCells) {
    struct Case {
        const char* name;
        Board board;
        int win;   // tryBlockOrWin for the computer
        int block; // and for the player
        int cell;  // what the computer takes at strength 0
    };
    const Case cases[] = {
        {"an empty board", {}, -1, -1, -1},
        {"the player's open row", seen({0, 0, 0, 0, 0, 0, P, P, 0}), -1, 2, 2},
        {"its gap in the middle", seen({0, 0, 0, 0, 0, 0, P, 0, P}), -1, 1, 1},
        {"its gap at the start", seen({0, 0, 0, 0, 0, 0, 0, P, P}), -1, 0, 0},
        {"a win comes before a block", seen({C, C, 0, 0, 0, 0, P, P, 0}), 8, 2, 8},
        {"a win on the diagonal", seen({C, P, P, 0, C, 0, 0, 0, 0}), 2, -1, 2},
        {"a blocked row offers nothing", seen({0, 0, 0, 0, 0, 0, P, C, P}), -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TicTacToeEffect::tryBlockOrWin(c.board, C), c.win);
        EXPECT_EQ(TicTacToeEffect::tryBlockOrWin(c.board, P), c.block);
        if (c.cell < 0) continue;
        for (int strength = 0; strength < 4; ++strength) {
            Board board = c.board;
            EXPECT_EQ(TicTacToeEffect::chooseComputerCell(board, strength), c.cell) << "strength " << strength;
        }
    }
}

// Every way the player can play, the computer at full strength answers without losing.
int lossesAgainstEveryPlayer(Board& board) {
    int losses = 0;
    for (int cell = 0; cell < 9; ++cell) {
        if (board[std::size_t(cell)] != 0) continue;
        Board next = board;
        next[std::size_t(cell)] = P;
        const int winner = TicTacToeEffect::checkWinnerAndReturnPosition(next, nullptr);
        if (winner == P) {
            ++losses;
            continue;
        }
        if (TicTacToeEffect::checkDraw(next)) continue;
        next[std::size_t(TicTacToeEffect::chooseComputerCell(next, 3))] = C;
        if (TicTacToeEffect::checkWinnerAndReturnPosition(next, nullptr) == 0 && !TicTacToeEffect::checkDraw(next))
            losses += lossesAgainstEveryPlayer(next);
    }
    return losses;
}

TEST(TicTacToeRules, TheStrongestComputerNeverLoses) {
    for (unsigned seed : {1u, 2u, 3u}) {
        randomSeed(seed);
        Board empty{};
        EXPECT_EQ(lossesAgainstEveryPlayer(empty), 0) << "seed " << seed;
    }
}

class TicTacToeEffectTest : public GameTest {
protected:
    // The view fraction of a cell's middle, mapped as the game maps touches.
    static platform::Point cellCentre(const GameDriver& game, int column, int row) {
        return game.fractionOf({TicTacToeEffect::cellWidth * float(column - 1), TicTacToeEffect::cellWidth * float(row - 1)});
    }
    static bool runUntil(GameDriver& game, int state, float seconds) {
        for (int frame = 0; frame * game.step < seconds; ++frame) {
            if (game.as<TicTacToeEffect>().state() == state) return true;
            game.frames(1);
        }
        return game.as<TicTacToeEffect>().state() == state;
    }
};

// A tap takes the cell under it, floored: just left of or below the board is off it, not in the
// first column or row; taken cells and taps out of turn are ignored.
TEST_F(TicTacToeEffectTest, ATapMarksTheFreeCellUnderIt) {
    struct Case {
        const char* name;
        platform::Point at; // effect units
        int cell;
    };
    const Case cases[] = {
        {"the middle", {0, 0}, 4},
        {"the bottom left corner's inside", {-0.98f, -0.98f}, 0},
        {"the top right", {1.05f, 1.05f}, 8},
        {"just left of the board", {-1.05f, 0}, -1},
        {"just below the board", {0, -1.05f}, -1},
        {"right of the board", {1.15f, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = play<TicTacToeEffect>(landscape);
        game.frames(1);
        auto& ttt = game.as<TicTacToeEffect>();
        game.tap(game.fractionOf(c.at));
        const Board& board = ttt.board();
        EXPECT_EQ(std::count(board.begin(), board.end(), P), c.cell < 0 ? 0 : 1);
        EXPECT_EQ(ttt.state(), c.cell < 0 ? int(TicTacToeEffect::playersTurn) : int(TicTacToeEffect::playerMarkGrowing));
        if (c.cell >= 0) {
            EXPECT_EQ(board[std::size_t(c.cell)], P);
        }
    }

    GameDriver game = play<TicTacToeEffect>(landscape);
    game.frames(1);
    auto& ttt = game.as<TicTacToeEffect>();
    game.tap(cellCentre(game, 1, 1));
    game.tap(cellCentre(game, 0, 0));
    EXPECT_EQ(std::count(ttt.board().begin(), ttt.board().end(), P), 1) << "a tap while the mark grows";
    ASSERT_TRUE(runUntil(game, TicTacToeEffect::computerThinking, 0.5f));
    game.tap(cellCentre(game, 0, 0));
    EXPECT_EQ(std::count(ttt.board().begin(), ttt.board().end(), P), 1) << "a tap while the computer thinks";
    ASSERT_TRUE(runUntil(game, TicTacToeEffect::playersTurn, 1.5f));
    EXPECT_EQ(std::count(ttt.board().begin(), ttt.board().end(), C), 1) << "the computer answered after a second";
    game.tap(cellCentre(game, 1, 1));
    EXPECT_EQ(ttt.state(), TicTacToeEffect::playersTurn) << "a taken cell";
}

// A player who blocks the computer's line, and otherwise plays at random.
int blockingOrRandomCell(const Board& board, std::mt19937& generator) {
    if (const int block = TicTacToeEffect::tryBlockOrWin(board, C); block >= 0) return block;
    for (;;) {
        const int cell = int(generator() % 9);
        if (board[std::size_t(cell)] == 0) return cell;
    }
}

// Over many games against a player who blocks and otherwise plays at random, a last mark that fills the
// board and completes a line wins; a tap then shrinks the board and a new game grows in.
TEST_F(TicTacToeEffectTest, ALineThatFillsTheBoardWins) {
    int boardFillingWins = 0;
    std::mt19937 player(5);
    for (unsigned seed = 1; seed <= 120; ++seed) {
        randomSeed(seed);
        GameDriver game = play<TicTacToeEffect>(landscape);
        game.step = 0.05f;
        game.frames(1);
        auto& ttt = game.as<TicTacToeEffect>();
        for (int turn = 0; turn < 5 && ttt.state() == TicTacToeEffect::playersTurn; ++turn) {
            const int cell = blockingOrRandomCell(ttt.board(), player);
            game.tap(cellCentre(game, cell % 3, cell / 3));
            // The mark grows, the computer thinks for a second and its mark grows.
            game.run(1.5f);
        }
        const Board& board = ttt.board();
        const bool full = TicTacToeEffect::checkDraw(board);
        const int winner = TicTacToeEffect::checkWinnerAndReturnPosition(board, nullptr);
        if (full && winner == P) {
            ++boardFillingWins;
            EXPECT_EQ(ttt.state(), TicTacToeEffect::playerWon) << "seed " << seed;
        }
        if (full && winner == 0) {
            EXPECT_EQ(ttt.state(), TicTacToeEffect::drawn) << "seed " << seed;
        }
        if (seed > 1) continue;
        // The end of a game: a tap shrinks the board, an empty one grows in and waits for the player.
        game.tap({0.5f, 0.5f});
        EXPECT_EQ(ttt.state(), TicTacToeEffect::shrinking);
        ASSERT_TRUE(runUntil(game, TicTacToeEffect::playersTurn, 2));
        EXPECT_EQ(std::count(ttt.board().begin(), ttt.board().end(), 0), 9);
    }
    EXPECT_GT(boardFillingWins, 0) << "no game ended with a board-filling line";
}

// The player's marks show the live picture; without stored pictures the computer's show it in
// negative, and the board lines show it halfway to white.
TEST_F(TicTacToeEffectTest, MarksAndLinesShowTheirPictures) {
    GameDriver game = play<TicTacToeEffect>(landscape);
    game.frames(1);
    auto& ttt = game.as<TicTacToeEffect>();
    game.tap(cellCentre(game, 1, 1));
    ASSERT_TRUE(runUntil(game, TicTacToeEffect::playersTurn, 2));
    const Board& board = ttt.board();
    const int computerCell = int(std::find(board.begin(), board.end(), C) - board.begin());
    ASSERT_LT(computerCell, 9);
    const DrawnFrame frame = game.lastFrame();

    auto pixelAt = [&](platform::Point effectPoint) {
        const platform::Point f = game.fractionOf(effectPoint);
        return frame.pixel(int(f.x * float(frame.width)), int(f.y * float(frame.height)));
    };
    const float w = TicTacToeEffect::cellWidth;
    const Rgba mine = pixelAt({0.1f, 0.1f});
    EXPECT_TRUE(pictureCoordinateAt(mine).has_value()) << "the player's mark is the picture as it is";
    const Rgba theirs = pixelAt({w * float(computerCell % 3 - 1) + 0.1f, w * float(computerCell / 3 - 1) + 0.1f});
    const Rgba inverted{std::uint8_t(255 - theirs.r), std::uint8_t(255 - theirs.g), std::uint8_t(255 - theirs.b), 255};
    EXPECT_FALSE(pictureCoordinateAt(theirs).has_value());
    EXPECT_TRUE(pictureCoordinateAt(inverted).has_value()) << "the computer's mark is the picture in negative";
    // A board line away from the marks: every channel lifted into the upper half.
    const Rgba line = pixelAt({0.35f, -0.9f});
    EXPECT_GE(std::min({line.r, line.g, line.b}), 126);
    // Between the lines and the marks the effect draws nothing.
    const Rgba empty = pixelAt({0.45f, 0.2f});
    EXPECT_EQ(empty.r + empty.g + empty.b, 0);
}

} // namespace
