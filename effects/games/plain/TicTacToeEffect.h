#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// Noughts and crosses against the computer on a 3 x 3 board. The player's marks are squares of the
// live picture, the computer's squares of one of the stored pictures (another each game), or of the
// live picture in negative when there are none; the board lines are the live picture lightened.
// The computer plays at one of four strengths, drawn for each game. In a menu cell the game
// plays both sides by itself.
//
// tapAtPoint comes from the main thread and draw runs on the render queue, both under the GL lock.
class TicTacToeEffect : public StandardEffect {
public:
    // Cell index column + 3 x row, row 0 at the bottom: 0 empty, 1 the player, 2 the computer.
    using Board = std::array<int, 9>;
    static constexpr int player = 1;
    static constexpr int computer = 2;
    // The cell pitch and the half side of a mark at rest.
    static constexpr float cellWidth = 0.7f;

    enum State {
        playersTurn = 0,
        computerThinking = 1,
        playerWon = 2,
        computerWon = 3,
        drawn = 4,
        shrinking = 5,
        growing = 6,
        computerMarkGrowing = 7,
        playerMarkGrowing = 8,
    };

    // Rows, columns, then the two diagonals.
    static const std::array<std::array<int, 3>, 8>& lines();
    // The owner of the first complete line (its index through `position`), 0 when none.
    static int checkWinnerAndReturnPosition(const Board& board, int* position);
    // The cell that completes a line of `side` (two of its cells taken, the third free), -1 if none.
    static int tryBlockOrWin(const Board& board, int side);
    static bool checkDraw(const Board& board);
    // The minimax score (+1 the computer wins, -1 the player) with `side` to move; the computer's
    // best cell through `move`.
    static int evalForPlayer(Board& board, int side, int* move);
    // The player has at most one mark on the board.
    static bool firstMove(const Board& board);
    // The cell the computer takes at a strength 0 to 3 (the board has a free cell).
    static int chooseComputerCell(Board& board, int difficulty);
    // The cell under a point in effect units, -1 off the board.
    static int cellAtPoint(platform::Point point);

    void newGame();
    void createShader() override;
    void returnToMenu() override { newGame(); }
    void computerMove();
    void loadMvpMatrix() override;
    bool neverUseCamera() override { return true; }
    void draw() override;
    void autoPlay();
    void tapAtPoint(platform::Point point) override;
    bool needInterFrames() override { return true; }
    void dragToPoint(platform::Point) override {}
    std::string stateDescription() const override;

    const Board& board() const { return board_; }
    int state() const { return state_; }
    int difficulty() const { return difficulty_; }
    int winningPos() const { return winningPos_; }
    int opponent() const { return opponent_; }

private:
    // The half side of the mark in a cell this frame; notes when a new mark has finished growing.
    float markHalfSide(int cell, bool& completed) const;
    void drawMarks();
    void drawBoardLines();
    void markCompleted();

    Board board_{};
    int state_ = playersTurn;
    float turnTimer_ = 0;
    int winningPos_ = 0;
    int newSquare_ = -1;
    int difficulty_ = 0;
    int opponent_ = 0;
    float width_ = cellWidth;
};
