/*
 * Plays one game as a state machine that moves on while frames are drawn. A tap or autoPlay puts
 * down the player's mark, drawMarks notices when it has finished growing, and markCompleted
 * chooses the next state; computerMove then answers from draw and its mark takes the same path. A
 * finished game stays until a tap or autoPlay sends it to shrinking, and loadMvpMatrix shrinks the
 * board, calls newGame and grows it back. All waits and animations are measured from turnTimer_,
 * so a change of state_ has to restart it in the same step.
 */
#include "effects/games/plain/TicTacToeEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/color/ColorMatrix.h"
#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/PictureStoreInterface.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TicTacToeEffect, StandardEffect);

namespace {

// A winning mark pulses up to 0.3, where it just touches the bars at 0.3 to 0.4; a larger mark or
// pulse would run under them.
constexpr float markHalf = 0.2f;
constexpr float growSeconds = 0.1f;
constexpr float thinkSeconds = 1;
constexpr float pulsePeriod = 1.2f;
constexpr float shrinkSeconds = 1;
constexpr float growBoardSeconds = 0.5f;
// The board's scale is a power of this base: growing starts at 1/40, and shrinking has reached
// 1/1600 after its one second.
constexpr float zoomBase = 40;
// The board lines: bars 0.1 wide between the cells.
constexpr float barInner = 0.3f, barOuter = 0.4f;

bool hasLine(const TicTacToeEffect::Board& board, int side) {
    return std::any_of(TicTacToeEffect::lines().begin(), TicTacToeEffect::lines().end(), [&](const auto& line) {
        return board[std::size_t(line[0])] == side && board[std::size_t(line[1])] == side &&
               board[std::size_t(line[2])] == side;
    });
}

} // namespace

const std::array<std::array<int, 3>, 8>& TicTacToeEffect::lines() {
    static const std::array<std::array<int, 3>, 8> table = {{
        {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6},
    }};
    return table;
}

int TicTacToeEffect::checkWinnerAndReturnPosition(const Board& board, int* position) {
    for (std::size_t i = 0; i < lines().size(); ++i) {
        const auto& line = lines()[i];
        const int owner = board[std::size_t(line[0])];
        if (owner != 0 && board[std::size_t(line[1])] == owner && board[std::size_t(line[2])] == owner) {
            // Written only on a win, so without one the caller's variable keeps its old value.
            if (position) *position = int(i);
            return owner;
        }
    }
    return 0;
}

int TicTacToeEffect::tryBlockOrWin(const Board& board, int side) {
    for (const auto& line : lines()) {
        const int a = board[std::size_t(line[0])], b = board[std::size_t(line[1])], c = board[std::size_t(line[2])];
        // A full line has no cell to offer. Past this test two cells of the side mean that the
        // third is 0, so the returns below need not check it.
        if (a != 0 && b != 0 && c != 0) continue;
        if (a == side && b == side) return line[2];
        if (a == side && c == side) return line[1];
        if (b == side && c == side) return line[0];
    }
    return -1;
}

bool TicTacToeEffect::checkDraw(const Board& board) {
    return std::all_of(board.begin(), board.end(), [](int cell) { return cell != 0; });
}

bool TicTacToeEffect::firstMove(const Board& board) { return std::count(board.begin(), board.end(), player) <= 1; }

// Puts the side's mark in each free cell in turn, scores the position by calling itself for the
// other side and takes the mark back, so the board comes out unchanged. The computer keeps the
// highest score and the player the lowest. The cell is reported only for the computer, and not at
// all when the game is already decided.
int TicTacToeEffect::evalForPlayer(Board& board, int side, int* move) {
    if (hasLine(board, computer)) return 1;
    if (hasLine(board, player)) return -1;
    if (checkDraw(board)) return 0;
    // A random first cell varies the play: a later cell with an equal score does not replace the
    // one found first.
    const int start = randomNext() % 9;
    // These lie outside the scores of -1 to 1, so the first free cell tried is taken as the best
    // so far.
    int best = side == computer ? -2 : 2;
    for (int i = 0; i < 9; ++i) {
        const int cell = (start + i) % 9;
        if (board[std::size_t(cell)] != 0) continue;
        board[std::size_t(cell)] = side;
        // 3 - side swaps 1 and 2. Deeper levels need only the score, so they pass no place for the
        // cell.
        const int score = evalForPlayer(board, 3 - side, nullptr);
        board[std::size_t(cell)] = 0;
        if (side == computer && score > best) {
            best = score;
            if (move) *move = cell;
        } else if (side == player && score < best) {
            best = score;
        }
    }
    return best;
}

int TicTacToeEffect::chooseComputerCell(Board& board, int difficulty) {
    // Winning is tried before blocking, because a completed line ends the game and makes the block
    // needless.
    if (const int win = tryBlockOrWin(board, computer); win >= 0) return win;
    if (const int block = tryBlockOrWin(board, player); block >= 0) return block;
    // Strength 3 searches at every move, strength 2 only once the player has two marks down, and 0
    // and 1 go straight to a random free cell.
    if (difficulty == 3 || (difficulty == 2 && !firstMove(board))) {
        int move = -1;
        evalForPlayer(board, computer, &move);
        if (move >= 0) return move;
    }
    int cell = 0;
    // Draws until it hits a free cell, so a full board would keep it here forever; computerMove
    // rules that out beforehand.
    do cell = randomNext() % 9;
    while (board[std::size_t(cell)] != 0);
    return cell;
}

int TicTacToeEffect::cellAtPoint(platform::Point p) {
    // Floor, so that a point just left of or below the board stays off it.
    const float column = std::floor((p.x + 1) / cellWidth), row = std::floor((p.y + 1) / cellWidth);
    // Written as a negated range test so that a NaN coordinate also gives -1 instead of reaching
    // the int conversion. The point (0, 0) gives 1 / 0.7 = 1.43 both ways, so column 1, row 1 and
    // cell 4.
    if (!(column >= 0 && column <= 2 && row >= 0 && row <= 2)) return -1;
    return int(column) + 3 * int(row);
}

void TicTacToeEffect::newGame() {
    state_ = playersTurn;
    board_.fill(0);
    difficulty_ = randomNext() % 4;
    turnTimer_ = t();
    // Kept as the raw random number and folded onto the stored pictures when drawing, so it still
    // fits if their number changes during a game.
    opponent_ = randomNext();
}

void TicTacToeEffect::createShader() {
    setShader(Shader::swapColorsShader());
    newGame();
}

void TicTacToeEffect::computerMove() {
    // draw calls this every frame while the computer is thinking, so the wait is a plain return
    // until a second has passed.
    if (t() - turnTimer_ < thinkSeconds || checkDraw(board_)) return;
    const int cell = chooseComputerCell(board_, difficulty_);
    board_[std::size_t(cell)] = computer;
    newSquare_ = cell;
    state_ = computerMarkGrowing;
    turnTimer_ = t();
}

void TicTacToeEffect::loadMvpMatrix() {
    StandardEffect::loadMvpMatrix();
    const float elapsed = t() - turnTimer_;
    float zoom = 1;
    if (state_ == shrinking) {
        zoom = std::pow(zoomBase, -2 * elapsed);
        if (elapsed > shrinkSeconds) {
            // newGame leaves the state at playersTurn, so growing has to be set after it. The
            // board is swapped here because it is at its smallest; this frame keeps the tiny zoom.
            newGame();
            state_ = growing;
            turnTimer_ = t();
        }
    } else if (state_ == growing) {
        // Runs from 1/40 at 0 s to exactly 1 at 0.5 s, where the player's turn begins.
        zoom = std::pow(zoomBase, 2 * elapsed - 1);
        if (elapsed > growBoardSeconds) {
            state_ = playersTurn;
            turnTimer_ = t();
            zoom = 1;
        }
    }
    if (zoom != 1) setMvpMatrix(mat4Scale(mvpMatrix(), zoom, zoom, 1));
}

float TicTacToeEffect::markHalfSide(int cell, bool& completed) const {
    const float elapsed = t() - turnTimer_;
    float g = 0;
    if (state_ == playerWon || state_ == computerWon) {
        const auto& line = lines()[std::size_t(winningPos_)];
        if (std::find(line.begin(), line.end(), cell) != line.end()) {
            // A triangle wave over 1.2 s: at 0.3 s w is 0.5, at 0.6 s it peaks at 1, and at 0.9 s
            // 1.5 is folded back to 0.5. The half side therefore swings between 0.2 and 0.3.
            float w = std::fmod(elapsed, pulsePeriod) / (pulsePeriod / 2);
            if (w > 1) w = 2 - w;
            g = 0.1f * w;
        }
    } else if ((state_ == computerMarkGrowing || state_ == playerMarkGrowing) && cell == newSquare_) {
        // Negative while the mark grows: -0.2 at the start gives a half side of 0, and -0.1 after
        // 0.05 s gives 0.1. From 0.1 s on it is held at 0 and the mark counts as complete.
        g = (elapsed / growSeconds - 1) * markHalf;
        if (g >= 0) {
            g = 0;
            completed = true;
        }
    }
    return markHalf + g;
}

void TicTacToeEffect::drawMarks() {
    Shader& program = *shader();
    auto store = PictureStoreInterface::userPictures();
    const int stored = store ? store->count() : 0;
    // With no store or an empty one the index is -1, as for the player's marks, and the negative
    // matrix then tells the two sides apart.
    const int computerPicture = stored > 0 ? positiveModulo(opponent_, stored) : -1;
    const ColorMatrix computerMatrix = stored > 0 ? identityColorMatrix() : negativeColorMatrix();
    bool completed = false;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            const int cell = column + 3 * row;
            const int owner = board_[std::size_t(cell)];
            if (owner == 0) continue;
            const float half = markHalfSide(cell, completed);
            float tcoords[8];
            selectTextureForShader(&program, owner == player ? -1 : computerPicture, tcoords, 1);
            uploadColorMatrix(program, owner == player ? identityColorMatrix() : computerMatrix);
            const float cx = width_ * float(column) - width_, cy = width_ * float(row) - width_;
            const auto corners = cornerStrip(cx - half, cy - half, cx + half, cy + half);
            drawArrays(GL_TRIANGLE_STRIP, corners.data(), tcoords, 4);
        }
    // Left until after the loop because markCompleted changes state_ and turnTimer_, which
    // markHalfSide reads for the remaining cells.
    if (completed) markCompleted();
}

void TicTacToeEffect::drawBoardLines() {
    Shader& program = *shader();
    float tcoords[8];
    selectTextureForShader(&program, -1, tcoords, 1);
    uploadColorMatrix(program, halfwayToWhiteColorMatrix());
    const float bars[4][4] = {
        {-barOuter, -1, -barInner, 1}, {barInner, -1, barOuter, 1},  // vertical: left, bottom, right, top
        {-1, -barOuter, 1, -barInner}, {-1, barInner, 1, barOuter}, // horizontal
    };
    for (const auto& bar : bars) {
        const float corners[8] = {bar[0], bar[1], bar[0], bar[3], bar[2], bar[1], bar[2], bar[3]};
        drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
    }
}

void TicTacToeEffect::markCompleted() {
    // The mark that has just grown shows who moved, and only that side can have completed a line,
    // so it also names the winner.
    const bool playersMark = state_ == playerMarkGrowing;
    // A line that fills the board is still a win.
    if (checkWinnerAndReturnPosition(board_, &winningPos_) != 0) state_ = playersMark ? playerWon : computerWon;
    else if (checkDraw(board_)) state_ = drawn;
    else state_ = playersMark ? computerThinking : playersTurn;
    turnTimer_ = t();
}

void TicTacToeEffect::draw() {
    if (!shader()) return;
    if (!canInteract()) autoPlay();
    loadAttribs();
    width_ = cellWidth;
    drawMarks();
    drawBoardLines();
    // When drawMarks has only just switched to this state, the timer is fresh and the call returns
    // at once.
    if (state_ == computerThinking) computerMove();
}

void TicTacToeEffect::autoPlay() {
    if (state_ == playerWon || state_ == computerWon || state_ == drawn) {
        state_ = shrinking;
        turnTimer_ = t();
        return;
    }
    if (state_ != playersTurn || t() - turnTimer_ < thinkSeconds) return;
    const int cell = randomNext() % 9;
    // The timer is not restarted for a taken cell, so another random cell is tried on the next
    // frame.
    if (board_[std::size_t(cell)] != 0) return;
    board_[std::size_t(cell)] = player;
    newSquare_ = cell;
    state_ = playerMarkGrowing;
    turnTimer_ = t();
}

void TicTacToeEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    if (state_ == playerWon || state_ == computerWon || state_ == drawn) {
        state_ = shrinking;
        turnTimer_ = t();
        return;
    }
    // Taps while a mark grows, the computer thinks or the board zooms are dropped, so the player
    // cannot move twice.
    if (state_ != playersTurn) return;
    const int cell = cellAtPoint(point);
    if (cell < 0 || board_[std::size_t(cell)] != 0) return;
    board_[std::size_t(cell)] = player;
    newSquare_ = cell;
    state_ = playerMarkGrowing;
    turnTimer_ = t();
}

std::string TicTacToeEffect::stateDescription() const {
    // winningPos_ keeps the line of an earlier game, so it is reported only while a win stands.
    const bool won = state_ == playerWon || state_ == computerWon;
    return GameStateLine()
        .number("state", state_)
        .list("board", {board_.begin(), board_.end()})
        .number("difficulty", difficulty_)
        .number("line", won ? winningPos_ : -1)
        .text();
}
