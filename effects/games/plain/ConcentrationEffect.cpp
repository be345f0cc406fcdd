/*
 * Runs a memory card game as a state machine that advances while it draws. The board is dealt card
 * by card, then two cards are turned in sequence, shown together, and either turned back or taken
 * off; an empty board leads to a new deal. Timed waits end at the top of the frame, whereas a
 * turning card changes the state when its angle is asked for, so drawing the board is part of the
 * game's logic. The timed phases share one start time. Taps and the automatic player choose cards
 * through the same path.
 */
#include "effects/games/plain/ConcentrationEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/games/GameStateLine.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ConcentrationEffect, StandardEffect);

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The camera: a quarter turn of vertical field of view, 7.5 units in front of the board.
constexpr float fieldOfView = 0.7853982f;
constexpr float cameraDistance = 7.5f;
constexpr float dealInterval = 0.1f;
constexpr float showBothSeconds = 1;
constexpr float emptyBoardSeconds = 2;
constexpr int dealSwaps = 100;

} // namespace

// A face value indexes this table directly, so both cards of a pair share a tint and pair numbers
// must stay below 11. Entry 0 leaves colours unchanged and also serves the uncovered cells.
const std::array<ColorMatrix, 11>& ConcentrationEffect::cardColorMatrices() {
    static const std::array<ColorMatrix, 11> table = {
        identityColorMatrix(),
        pushedColorMatrix(1, 0.3f, 0.3f),
        pushedColorMatrix(1, 1, 0.3f),
        pushedColorMatrix(0.3f, 1, 1),
        pushedColorMatrix(0.3f, 0.3f, 1),
        pushedColorMatrix(1, 0.3f, 1),
        greyColorMatrix(false, true, false),
        greyColorMatrix(true, false, false),
        greyColorMatrix(false, true, true),
        greyColorMatrix(true, false, true),
        greyColorMatrix(true, true, true),
    };
    return table;
}

int ConcentrationEffect::cellAtPoint(platform::Point p, float maxX, float maxY) {
    // Written as a negated test so that NaN is refused along with zero, before the division.
    if (!(maxX > 0) || !(maxY > 0)) return -1;
    const float column = std::floor((p.x + maxX) * columns / (2 * maxX));
    const float row = std::floor((p.y + maxY) * rows / (2 * maxY));
    // Checked as floats, so a far-off or NaN position is never cast to int. With maxX 1 and four
    // columns, x = 0.3 gives floor(2.6) = column 2, while x = 1 gives 4 and is outside.
    if (!(column >= 0 && column < columns && row >= 0 && row < rows)) return -1;
    return int(column) + columns * int(row);
}

void ConcentrationEffect::createShader() {
    setShader(Shader::swapColorsShader());
    startGame();
    autoplaying_ = true;
}

void ConcentrationEffect::startGame() {
    grid_.fill(-1);
    choice1_ = choice2_ = -1;
    state_ = dealing;
    startTime_ = t();
}

// Each call lays one card in the first empty cell from a random start, wrapping round. The 0 it
// writes is a placeholder that nobody sees, as cards lie face down and none can be chosen during
// the deal. The call that finds no empty cell hands out the real numbers.
void ConcentrationEffect::placeCard() {
    const int start = randomNext() % cellCount;
    for (int i = 0; i < cellCount; ++i) {
        const int cell = (start + i) % cellCount;
        if (grid_[std::size_t(cell)] != -1) continue;
        grid_[std::size_t(cell)] = 0;
        startTime_ = t();
        return;
    }
    // Cells 0 and 1 get pair 0, cells 2 and 3 pair 1, and so on; swapping afterwards moves the
    // numbers about without breaking up a pair.
    for (int cell = 0; cell < cellCount; ++cell) grid_[std::size_t(cell)] = cell / 2;
    for (int i = 0; i < dealSwaps; ++i) {
        const int a = randomNext() % cellCount;
        const int b = randomNext() % cellCount;
        std::swap(grid_[std::size_t(a)], grid_[std::size_t(b)]);
    }
    state_ = waitingForFirst;
}

void ConcentrationEffect::loadMvpMatrix() {
    Mat4 m = mat4MakePerspective(fieldOfView, maxX() / maxY(), 1, 100);
    m = mat4Translate(m, 0, 0, -cameraDistance);
    // The plane z = 0 then fills the view exactly.
    const float s = m[15] / (m[5] * maxY());
    setMvpMatrix(mat4Scale(m, s, s, s));
    flipYMatrix();
}

// Callers must be waiting for a first or second card and must set the turning card beforehand. An
// empty cell or the card already face up is ignored and the state stays as it was.
void ConcentrationEffect::choose(int cell) {
    if (grid_[std::size_t(cell)] == -1 || cell == choice1_) return;
    if (state_ == waitingForFirst) {
        choice1_ = cell;
        state_ = turningFirst;
    } else {
        choice2_ = cell;
        state_ = turningSecond;
    }
    startTime_ = t();
}

// Makes one random try; if it hits an empty cell or the first card, the next frame tries again.
void ConcentrationEffect::autoplay() {
    // The turning card is the chosen one, as for a tap; a stale one would never finish its turn.
    const int cell = randomNext() % cellCount;
    choiceTurning_ = cell;
    choose(cell);
}

void ConcentrationEffect::tapAtPoint(platform::Point point) {
    // Any tap ends the automatic play, even one that comes while cards are moving and chooses
    // nothing.
    autoplaying_ = false;
    if (state_ != waitingForFirst && state_ != waitingForSecond) return;
    const int cell = cellAtPoint(point, maxX(), maxY());
    if (cell < 0) return;
    choiceTurning_ = cell;
    choose(cell);
}

void ConcentrationEffect::checkIfGameOver() {
    if (std::all_of(grid_.begin(), grid_.end(), [](int value) { return value == -1; })) {
        state_ = boardEmpty;
        startTime_ = t();
    }
}

// Gives the card's angle, 0 for the back and pi for the face, and moves the state on when a turn
// ends. Cards drawn later in the same frame already see the new state.
float ConcentrationEffect::turnOfCard(int cell) {
    const float elapsed = t() - startTime_;
    const bool chosen = cell == choice1_ || cell == choice2_;
    if ((state_ == turningFirst || state_ == turningSecond) && cell == choiceTurning_) {
        const float turn = elapsed * turnSpeed;
        if (turn <= pi) return turn;
        state_ = state_ == turningFirst ? waitingForSecond : showingBoth;
        startTime_ = t();
        return pi;
    }
    if (state_ == turningBack && chosen) {
        const float turn = pi - elapsed * turnSpeed;
        if (turn >= 0) return turn;
        state_ = waitingForFirst;
        startTime_ = t();
        // Clearing both choices makes the pair's other card, drawn later in this frame, lie flat
        // at 0 as well.
        choice1_ = choice2_ = -1;
        return 0;
    }
    if (state_ == leaving && chosen) {
        const float turn = pi - elapsed * turnSpeed;
        if (turn >= pi / 2) return turn;
        state_ = waitingForFirst;
        startTime_ = t();
        // The choices index the grid, so the cells are emptied before the choices are reset. The
        // game-over check comes last because it may replace the waiting state set above.
        grid_[std::size_t(choice1_)] = grid_[std::size_t(choice2_)] = -1;
        choice1_ = choice2_ = -1;
        checkIfGameOver();
        return pi / 2;
    }
    return chosen ? pi : 0;
}

void ConcentrationEffect::drawUncoveredCell(int column, int row) {
    Shader& program = *shader();
    float unused[8];
    selectTextureForShader(&program, -1, unused, 0);
    uploadColorMatrix(program, cardColorMatrices()[0]);
    const float x = maxX(), y = maxY();
    const float left = x * float(column) / 2 - x, right = x * float(column + 1) / 2 - x;
    const float bottom = y * 2 * float(row) / rows - y, top = y * 2 * float(row + 1) / rows - y;
    const float corners[8] = {left, bottom, left, top, right, bottom, right, top};
    // Each cell shows its own share of one picture spread over the board, so cleared cells
    // together uncover it.
    const float u0 = float(column) / columns, u1 = float(column + 1) / columns;
    const float v0 = float(row) / rows, v1 = float(row + 1) / rows;
    const float tcoords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
    // With the test off GL writes no depth either. Otherwise this cell at z = 0 would hide the
    // half of a leaving card that swings behind the board.
    glDisable(GL_DEPTH_TEST);
    drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
    glEnable(GL_DEPTH_TEST);
}

void ConcentrationEffect::drawCard(int column, int row, float turn, int picture) {
    Shader& program = *shader();
    const float x = maxX(), y = maxY();
    const float cx = (float(column) + 0.5f) * x / 2 - x;
    const float bottom = y * 2 * float(row) / rows - y, top = y * 2 * float(row + 1) / rows - y;
    // The card turns about its upright middle line: cos narrows it and sin tips its edges to and
    // from the viewer. At pi / 3 its half width falls from x / 4 to x / 8.
    const float h = std::fabs(std::cos(turn)) * x / 4;
    // The sine of a float pi is not exactly 0, so resting cards are given depth 0 outright.
    const bool flat = turn == 0 || turn == pi;
    const float e = flat ? 0 : std::sin(turn) * x / 4;
    const float corners[12] = {cx - h, top, e, cx + h, top, -e, cx - h, bottom, e, cx + h, bottom, -e};
    // Past a quarter turn the cosine is negative and the face replaces the back, at the moment the
    // card is edge-on.
    const bool face = std::cos(turn) < 0;
    const float aspect = size().width > 0 ? (size().height / rows) / (size().width / columns) : 1;
    float tcoords[8];
    selectTextureForShader(&program, face ? picture : -1, tcoords, aspect);
    uploadColorMatrix(program, cardColorMatrices()[std::size_t(face ? picture : backMatrix)]);
    setPositions(corners, 3);
    setTcoords(tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void ConcentrationEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    enableDepthTest();
    glDepthFunc(GL_LESS);

    const float elapsed = t() - startTime_;
    // The branches exclude one another, so at most one timed change happens here in a frame.
    if (state_ == showingBoth && elapsed > showBothSeconds) {
        const bool match = grid_[std::size_t(choice1_)] == grid_[std::size_t(choice2_)];
        state_ = match ? leaving : turningBack;
        startTime_ = t();
    } else if (state_ == boardEmpty && elapsed > emptyBoardSeconds) {
        startGame();
    } else if (state_ == dealing && elapsed > dealInterval) {
        placeCard();
    }
    if ((state_ == waitingForFirst || state_ == waitingForSecond) && autoplaying_) autoplay();

    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            const int cell = column + columns * row;
            // Copied before the angle is asked for, since that call may write -1 into this cell
            // and -1 cannot index the tints.
            const int picture = grid_[std::size_t(cell)];
            const bool chosen = cell == choice1_ || cell == choice2_;
            // A leaving card gets its uncovered cell drawn first, so the picture shows on both
            // sides as the card narrows.
            if (picture == -1 || (state_ == leaving && chosen)) drawUncoveredCell(column, row);
            if (picture == -1) continue;
            // The turn may take a leaving pair off the board; its last edge-on frame still shows.
            drawCard(column, row, turnOfCard(cell), picture);
        }
    glDisable(GL_DEPTH_TEST);
}

std::string ConcentrationEffect::stateDescription() const {
    // During the deal this counts the cards laid so far, placeholders included.
    const int cards = int(std::count_if(grid_.begin(), grid_.end(), [](int value) { return value != -1; }));
    return GameStateLine()
        .number("state", state_)
        .number("choice1", choice1_)
        .number("choice2", choice2_)
        .number("turning", choiceTurning_)
        .flag("autoplay", autoplaying_)
        .number("cards", cards)
        .list("grid", {grid_.begin(), grid_.end()})
        .text();
}
