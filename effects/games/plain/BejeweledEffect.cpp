/*
 * Plays a match-three game on a grid of raised picture boxes, by itself until the first tap. Each
 * frame, step lets the automatic player start a swap if the board was at rest, then advances the
 * running swap and the falling and shrinking jewels. A finished swap or a landing looks for lines
 * through the cells concerned; the jewels found shrink, and each emptied one returns at the top of
 * its column with a new colour. The grid owns the jewels, while selected_ and swapJewel_ only
 * point into it. Methods that lock call one another, so lock_ must allow nested locking.
 */
#include "effects/games/plain/BejeweledEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameStateLine.h"
#include "effects/games/plain/RaisedBoxBatch.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BejeweledEffect, StandardEffect);

namespace {

constexpr float jewelWidth = 0.3f, jewelHeight = 0.2f;
constexpr float cameraDistance = 2.4142f;
// In units per second squared: the opening drop of 2 units takes about 1.15 s.
constexpr float gravity = 3;
// Taken off each side, so the height loses 1.2 units per second and a jewel of 0.2 is gone in
// about 1/6 s.
constexpr float shrinkSpeed = 0.6f;
// Swap speeds: a swap takes 1/4 s for the automatic player and 1/6 s for the player.
constexpr float autoSwapSpeed = 4, playerSwapSpeed = 6;
// New jewels start above this line, out of sight.
constexpr float refillTop = -1.5f;
// The drawing pass after those of the colours. It must lie above every colour value, or jewels of
// that colour would be drawn in the selected jewel's pass.
constexpr int highlightEntry = 7;

} // namespace

BejeweledEffect::BejeweledEffect() = default;
BejeweledEffect::~BejeweledEffect() = default;

platform::Rect BejeweledEffect::cellRect(int column, int row) {
    // Neighbouring cells touch: columns are 0.9 / 3 = 0.3 apart and rows 1.8 / 9 = 0.2, the same
    // as the jewel's width and height. Cell 0, 0 starts at -0.9, -0.9, and y grows with the row.
    return platform::Rect::make((float(column) / 3 - 1) * 0.9f, (2 * float(row) / 9 - 1) * 0.9f, jewelWidth, jewelHeight);
}

ColorMatrix BejeweledEffect::tint(int entry) {
    switch (entry) {
    case 1: return pushedColorMatrix(1, 0.3f, 0.3f);
    case 2: return pushedColorMatrix(1, 1, 0.3f);
    case 3: return pushedColorMatrix(0.3f, 1, 1);
    case 4: return pushedColorMatrix(0.3f, 0.3f, 1);
    case 5: return pushedColorMatrix(1, 0.3f, 1);
    case 6: return ColorMatrix{};
    default: return identityColorMatrix();
    }
}

// Brightens and dims once per second by moving the constant term of each colour channel. At t =
// 0.25 w is 0.5, so a constant of 0.7 becomes 1.05; at 0.5 w peaks at 1, and at 0.75 it is back to
// 0.5.
ColorMatrix BejeweledEffect::highlight(const ColorMatrix& base, float t) {
    float w = 2 * std::fmod(t, 1.0f);
    if (w > 1) w = 2 - w;
    const float h = 1 + w;
    ColorMatrix m = base;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        float& constant = m[4 * channel + 3];
        // Scaling a zero constant would leave it at zero, as in the identity matrix, and nothing
        // would pulse; such a constant is set to w instead.
        constant = constant == 0 ? h - 1 : constant * h;
    }
    return m;
}

void BejeweledEffect::setup() {
    StandardEffect::setup();
    resetJewels();
    autoPlay_ = true;
}

void BejeweledEffect::createShader() { setShader(Shader::swapColorsShader()); }

// Refills the existing objects in place and lifts each by 2 units, so the whole board drops in
// together. The colours are drawn without regard to lines; lines that turn up by chance are
// removed as the jewels land.
void BejeweledEffect::resetJewels() {
    std::lock_guard guard(lock_);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            auto& slot = grid_[std::size_t(x)][std::size_t(y)];
            if (!slot) slot = std::make_unique<Jewel>();
            Jewel& jewel = *slot;
            jewel.fixedRect = cellRect(x, y);
            jewel.rect = jewel.fixedRect;
            jewel.rect.origin.y -= 2;
            jewel.dy = 0;
            jewel.falling = true;
            jewel.shrinking = jewel.swapping = false;
            jewel.color = randomNext() % colorCount;
        }
    // Both pointers are dropped because a selection or a swap from the old board means nothing on
    // the new one.
    selected_ = swapJewel_ = nullptr;
    stumpCounter_ = 0;
}

// Puts the jewels at rest without looking for lines, so a line already in the given colours stays
// until a landing or a swap checks one of its cells. Colours are listed row by row: x + columns *
// y.
void BejeweledEffect::setBoard(const Board& colors) {
    std::lock_guard guard(lock_);
    resetJewels();
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            Jewel& jewel = *at(x, y);
            jewel.rect = jewel.fixedRect;
            jewel.falling = false;
            jewel.color = colors[std::size_t(x + columns * y)];
        }
}

BejeweledEffect::Board BejeweledEffect::board() const {
    std::lock_guard guard(lock_);
    Board colors{};
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) colors[std::size_t(x + columns * y)] = at(x, y)->color;
    return colors;
}

bool BejeweledEffect::settled() const {
    std::lock_guard guard(lock_);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (at(x, y)->leavesSideOpen()) return false;
    return !swapJewel_;
}

void BejeweledEffect::loadMvpMatrix() {
    Mat4 m = mat4MakePerspective(float(M_PI) / 4, 1, 1, 100);
    m = mat4Scale(m, 1, -1, 1);
    setMvpMatrix(mat4Translate(m, 0, 0, -cameraDistance));
    setExtents(1, 1);
    flipYMatrix();
}

void BejeweledEffect::returnToMenu() { autoPlay_ = true; }

Jewel* BejeweledEffect::at(int x, int y) const { return grid_[std::size_t(x)][std::size_t(y)].get(); }

bool BejeweledEffect::movable(int x, int y) const {
    const Jewel& j = *at(x, y);
    return !j.falling && !j.shrinking;
}

// Only marks the jewel; updateJewels shrinks it over the following frames. Marking the same jewel
// twice changes nothing.
void BejeweledEffect::removeJewelX(int x, int y) { at(x, y)->shrinking = true; }

// Walks outward from the cell in all four directions and removes each run of three or more. A
// match at columns 2 and 4 around a jewel at 3 gives left = 2 and right = 4, a run of three. Where
// a row and a column cross here, both go. Lines that do not pass through this cell are not seen.
bool BejeweledEffect::checkLineX(int x, int y) {
    const Jewel& jewel = *at(x, y);
    if (jewel.falling || jewel.shrinking) return false;
    const int c = jewel.color;
    int left = x, right = x, top = y, bottom = y;
    while (left > 0 && at(left - 1, y)->matchColor(c)) --left;
    while (right < columns - 1 && at(right + 1, y)->matchColor(c)) ++right;
    while (top > 0 && at(x, top - 1)->matchColor(c)) --top;
    while (bottom < rows - 1 && at(x, bottom + 1)->matchColor(c)) ++bottom;
    const bool row = right - left + 1 >= 3, column = bottom - top + 1 >= 3;
    if (!row && !column) return false;
    if (row)
        for (int i = left; i <= right; ++i) removeJewelX(i, y);
    if (column)
        for (int j = top; j <= bottom; ++j) removeJewelX(x, j);
    return true;
}

void BejeweledEffect::shrinkJewelX(int x, int y) {
    Jewel* emptied = at(x, y);
    const float inset = shrinkSpeed * dt();
    emptied->rect = platform::Rect::make(emptied->rect.origin.x + inset, emptied->rect.origin.y + inset,
                                         emptied->rect.size.width - 2 * inset, emptied->rect.size.height - 2 * inset);
    // The height is the smaller side and shrinks as fast as the width, so it reaches zero first.
    if (emptied->rect.size.height > 0) return;
    // The column above closes the gap; the emptied object comes back as the column's new top.
    float highest = refillTop;
    // Carries the emptied object up to row 0 by swapping neighbours. With y = 3, row 3 takes the
    // jewel of row 2, row 2 that of row 1 and row 1 that of row 0. Pointers move, not contents, so
    // every jewel keeps its current rect and falls from there to its new fixedRect.
    for (int row = y; row > 0; --row) {
        auto& slot = grid_[std::size_t(x)][std::size_t(row)];
        slot.swap(grid_[std::size_t(x)][std::size_t(row - 1)]);
        Jewel& moved = *slot;
        moved.fixedRect = cellRect(x, row);
        highest = std::min(highest, moved.rect.minY());
        // A jewel that is itself being removed gets its new slot but goes on shrinking where it
        // is.
        if (moved.shrinking) continue;
        moved.falling = true;
        // A selected jewel that starts to fall loses the selection, since selectedX_ and
        // selectedY_ no longer name its cell. During a swap it is kept, because updateSwap needs
        // it.
        if (&moved == selected_ && !swapJewel_) selected_ = nullptr;
    }
    emptied->fixedRect = cellRect(x, 0);
    emptied->rect = emptied->fixedRect;
    // Goes one jewel height above the highest jewel met, so several refills in one column queue up
    // instead of overlapping. With nothing above refillTop it starts at -1.7.
    emptied->rect.origin.y = highest - jewelHeight;
    emptied->dy = 0;
    emptied->falling = true;
    emptied->shrinking = false;
    emptied->color = randomNext() % colorCount;
}

// Expects selected_ and its coordinates to be set already; this records only the other partner.
void BejeweledEffect::startSwap(int x, int y) {
    swapJewel_ = at(x, y);
    swapJewelX_ = x;
    swapJewelY_ = y;
    swapPos_ = 0;
    swapBack_ = false;
}

// Called when both jewels have reached each other's cells. The objects stay in their slots:
// exchanging the colours and putting both rects back home gives the same picture without touching
// the grid.
void BejeweledEffect::swapJewelX(int x, int y) {
    Jewel& other = *at(x, y);
    Jewel& chosen = *at(selectedX_, selectedY_);
    std::swap(other.color, chosen.color);
    other.rect = other.fixedRect;
    chosen.rect = chosen.fixedRect;
    // The second arrival only restores the colours. The selection is kept, so the player can try
    // another neighbour.
    if (swapBack_) return;
    // Both lines are looked for: either may be the one the swap made.
    const bool here = checkLineX(x, y);
    const bool there = checkLineX(selectedX_, selectedY_);
    // A swap that makes no line is run again between the same two cells, which undoes it.
    if (!here && !there) {
        ++swapsBack_;
        swapBack_ = true;
        swapJewel_ = &other;
        swapJewelX_ = x;
        swapJewelY_ = y;
        swapPos_ = 0;
        return;
    }
    selected_ = nullptr;
}

// The first cell is the one that lacks the colour, the second the neighbour that may supply it.
// Only the second is checked against the board, so callers may pass positions just past an edge.
// Returning true ends the search with the swap already started.
bool BejeweledEffect::tryMoveWithColor(int c, int x1, int y1, int x2, int y2) {
    if (x2 < 0 || x2 >= columns || y2 < 0 || y2 >= rows) return false;
    if (at(x2, y2)->color != c) return false;
    selected_ = at(x2, y2);
    selectedX_ = x2;
    selectedY_ = y2;
    startSwap(x1, y1);
    ++automaticMoves_;
    return true;
}

// Looks for three cells in a row or column of which two match, then for a neighbour of the odd one
// with the same colour. For colours 2 2 5 at columns 0 to 2 of row 4 it tries the cells above,
// below and to the right of column 2; a 2 in any of them is swapped in. Rows are tried first, from
// the bottom up.
void BejeweledEffect::makeMove() {
    swapBack_ = false;
    const auto color = [&](int x, int y) { return at(x, y)->color; };
    for (int y = rows - 1; y >= 0; --y)
        for (int x = 0; x + 2 < columns; ++x) {
            if (!movable(x, y) || !movable(x + 1, y) || !movable(x + 2, y)) continue;
            const int a = color(x, y), b = color(x + 1, y), c = color(x + 2, y);
            if (a == b && (tryMoveWithColor(a, x + 2, y, x + 2, y - 1) || tryMoveWithColor(a, x + 2, y, x + 2, y + 1) ||
                           tryMoveWithColor(a, x + 2, y, x + 3, y)))
                return;
            if (a == c && (tryMoveWithColor(a, x + 1, y, x + 1, y - 1) || tryMoveWithColor(a, x + 1, y, x + 1, y + 1)))
                return;
            if (b == c && (tryMoveWithColor(b, x, y, x, y - 1) || tryMoveWithColor(b, x, y, x, y + 1) ||
                           tryMoveWithColor(b, x, y, x - 1, y)))
                return;
        }
    // b is the middle of a vertical triple, so it stays one row away from both edges.
    for (int b = rows - 2; b >= 1; --b)
        for (int x = 0; x < columns; ++x) {
            if (!movable(x, b - 1) || !movable(x, b) || !movable(x, b + 1)) continue;
            const int upper = color(x, b - 1), middle = color(x, b), lower = color(x, b + 1);
            if (upper == middle && (tryMoveWithColor(upper, x, b + 1, x - 1, b + 1) ||
                                    tryMoveWithColor(upper, x, b + 1, x + 1, b + 1) ||
                                    tryMoveWithColor(upper, x, b + 1, x, b + 2)))
                return;
            if (upper == lower && (tryMoveWithColor(upper, x, b, x - 1, b) || tryMoveWithColor(upper, x, b, x + 1, b)))
                return;
            if (middle == lower && (tryMoveWithColor(middle, x, b - 1, x - 1, b - 1) ||
                                    tryMoveWithColor(middle, x, b - 1, x + 1, b - 1) ||
                                    tryMoveWithColor(middle, x, b - 1, x, b - 2)))
                return;
        }
    // Reached only when no swap was found. Once this time adds up past stuckSeconds, a new board
    // replaces the old one.
    stumpCounter_ += dt();
    if (stumpCounter_ > stuckSeconds) resetJewels();
}

void BejeweledEffect::updateSwap(float dt) {
    if (!swapJewel_ || !selected_) {
        swapJewel_ = nullptr;
        return;
    }
    okToMove_ = false;
    // Capped at 1 so that the jewels end exactly in each other's cells. The automatic player's
    // swap advances 4 / 60 per frame at 60 frames a second and takes about 15 frames.
    swapPos_ = std::min(1.0f, swapPos_ + dt * (autoPlay_ ? autoSwapSpeed : playerSwapSpeed));
    Jewel& chosen = *selected_;
    Jewel& other = *swapJewel_;
    chosen.swapping = other.swapping = true;
    chosen.rect = lerpRect(chosen.fixedRect, other.fixedRect, swapPos_);
    other.rect = lerpRect(other.fixedRect, chosen.fixedRect, swapPos_);
    if (swapPos_ < 1) return;
    chosen.swapping = other.swapping = false;
    // Cleared before the call, because swapJewelX sets it again when the swap has to be undone.
    swapJewel_ = nullptr;
    swapJewelX(swapJewelX_, swapJewelY_);
}

void BejeweledEffect::updateJewels(float dt) {
    // Bottom up, so that a falling jewel meets the one below it already moved this frame. A column
    // that closes in the middle of this walk skips or repeats a jewel for one frame, harmlessly.
    for (int x = 0; x < columns; ++x)
        for (int y = rows - 1; y >= 0; --y) {
            Jewel& jewel = *at(x, y);
            if (jewel.falling) {
                okToMove_ = false;
                // The speed is updated before the position, so a jewel moves in the very frame it
                // starts to fall.
                jewel.dy += gravity * dt;
                jewel.rect.origin.y += jewel.dy * dt;
                if (y + 1 < rows) {
                    const Jewel& below = *at(x, y + 1);
                    // A jewel that catches up with a falling one below is set on top of it, so the
                    // two never overlap on the way down.
                    if (below.falling && jewel.rect.maxY() > below.rect.minY())
                        jewel.rect.origin.y = below.rect.minY() - jewel.rect.size.height;
                }
                // Snaps to the exact cell, since a step usually ends a little past it, and only
                // then looks for lines through it.
                if (jewel.rect.origin.y >= jewel.fixedRect.origin.y) {
                    jewel.dy = 0;
                    jewel.falling = false;
                    jewel.rect = jewel.fixedRect;
                    checkLineX(x, y);
                }
            } else if (jewel.shrinking) {
                okToMove_ = false;
                shrinkJewelX(x, y);
            }
        }
}

void BejeweledEffect::step() {
    std::lock_guard guard(lock_);
    // Uses the flag from the previous frame, so the automatic player acts only after a whole frame
    // without a swap, fall or shrinking jewel. The flag is then raised again, and the two updates
    // lower it if anything moves.
    if (okToMove_ && autoPlay_) makeMove();
    okToMove_ = true;
    updateSwap(dt());
    updateJewels(dt());
}

void BejeweledEffect::addJewel(RaisedBoxBatch& batch, int x, int y) {
    const Jewel& jewel = *at(x, y);
    RaisedBoxBatch::Block block;
    block.rect = jewel.rect;
    block.moving = jewel.leavesSideOpen();
    // The order is above, left, right, below. Past the board's edge counts as open.
    block.openNeighbours = {y > 0 ? isOpenNeighbour(at(x, y - 1)) : true, x > 0 ? isOpenNeighbour(at(x - 1, y)) : true,
                            x + 1 < columns ? isOpenNeighbour(at(x + 1, y)) : true,
                            y + 1 < rows ? isOpenNeighbour(at(x, y + 1)) : true};
    drawRaisedBox(batch, block);
}

// Draws one pass per colour, because the picture and the colour matrix hold for a whole draw call,
// and a last pass for the selected jewel alone.
void BejeweledEffect::drawJewels() {
    Shader& program = *shader();
    const GLint position = program.attributeWithNameQuiet("position");
    const GLint tcoord = program.attributeWithNameQuiet("tcoord");
    if (position < 0) return;
    largestBatch_ = 0;
    RaisedBoxBatch batch([&](const float* positions, const float* tcoords, int count) {
        largestBatch_ = std::max(largestBatch_, count);
        glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, positions);
        if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
        glDrawArrays(GL_TRIANGLES, 0, count);
    });
    const bool unique = hasUniqueTextures(colorCount);
    const float aspect = (size().height / rows) / (size().width / columns);
    for (int pass = 0; pass <= highlightEntry; ++pass) {
        const bool selectedPass = pass == highlightEntry;
        if (selectedPass && !selected_) break;
        const int picture = selectedPass ? selected_->color : pass;
        // If every colour has a picture of its own, no tint is needed to tell them apart.
        ColorMatrix matrix = unique && !selectedPass ? identityColorMatrix() : tint(pass);
        // The tint comes from the jewel's colour, not from the pass number, which is no colour in
        // this pass.
        if (selectedPass) matrix = highlight(unique ? identityColorMatrix() : tint(picture), t());
        uploadColorMatrix(program, matrix);
        float crop[8];
        selectTextureForShader(&program, picture, crop, aspect);
        // The crop's pairs in their strip order go onto a face's top left, top right, bottom left and
        // bottom right: the board's rows run down the view, so the face shows the picture upright,
        // as the falling blocks' cells do.
        batch.faceTcoords = {crop[0], crop[1], crop[2], crop[3], crop[4], crop[5], crop[6], crop[7]};
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) {
                const Jewel* jewel = at(x, y);
                // Moves the selected jewel out of its colour's pass, so it is drawn once.
                const int jewelPass = jewel == selected_ ? highlightEntry : jewel->color;
                if (jewelPass == pass) addJewel(batch, x, y);
            }
        // Ends the batch before the next pass changes the matrix, the picture and the texture
        // coordinates.
        batch.finish();
    }
}

void BejeweledEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    std::lock_guard guard(lock_);
    step();
    enableDepthTest();
    drawJewels();
    // Depth testing is needed only for the raised boxes and is switched off again for whatever is
    // drawn next.
    glDisable(GL_DEPTH_TEST);
}

// The first tap selects a jewel and a tap on a direct neighbour swaps the two. With 2, 4 selected,
// 3, 4 is one step away and starts a swap, while 3, 5 is two steps away and becomes the new
// selection. Any tap ends the automatic play, even during a swap, when it has no other effect.
void BejeweledEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    std::lock_guard guard(lock_);
    autoPlay_ = false;
    if (swapJewel_) return;
    // The board's y runs down while the touch's runs up, so the sign is turned.
    const platform::Point p{point.x, -point.y};
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            Jewel* jewel = at(x, y);
            if (!jewel->rect.contains(p)) continue;
            const bool neighbour = selected_ && selected_ != jewel &&
                                   std::abs(x - selectedX_) + std::abs(y - selectedY_) == 1;
            if (neighbour) {
                startSwap(x, y);
            } else if (!jewel->falling) {
                selected_ = jewel;
                selectedX_ = x;
                selectedY_ = y;
            }
            return;
        }
}

// The selected cell is given as its index in the board list, x + columns * y, or -1 without a
// selection.
std::string BejeweledEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    const Board colors = board();
    return GameStateLine()
        .flag("autoplay", autoPlay_)
        .flag("settled", settled())
        .number("selected", selected_ ? selectedX_ + columns * selectedY_ : -1)
        .flag("swapping", swapJewel_ != nullptr)
        .decimal("stuck", stumpCounter_, 2)
        .list("board", {colors.begin(), colors.end()})
        .text();
}
