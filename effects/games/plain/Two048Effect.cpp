/*
 * Keeps the tiles in a grid of owning pointers and separates a move from its animation. A swipe
 * makes moveX rearrange the grid at once, while each tile remembers where it came from. draw then
 * calls animationStep, which runs the slide, has mergeTiles double the merged tiles, runs the pop
 * and comes to rest, and drawTile places each tile by that state and fraction. The lock is
 * recursive because moveX calls startGame, which takes it again.
 */
#include "effects/games/plain/Two048Effect.h"

#include <GLES2/gl2.h>

#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Two048Effect, StandardEffect);

using two048::Tile;

namespace {

// Cells lie 0.5 apart, 0.46 wide; the board square reaches 1.02 from the middle.
constexpr float pitch = 0.5f;
// Leaves gaps of 0.04 between cells, the same as the rim: the outer cells end at 0.98 and the
// board at 1.02.
constexpr float tileSide = 0.46f;
constexpr float boardHalfSide = 1.02f;
constexpr float firstCentre = -0.75f;

struct Colour {
    float red, green, blue;
};
constexpr Colour background{250 / 255.0f, 248 / 255.0f, 239 / 255.0f};
constexpr Colour boardColour{187 / 255.0f, 173 / 255.0f, 160 / 255.0f};
constexpr Colour emptyCellColour{204 / 255.0f, 192 / 255.0f, 179 / 255.0f};

// The number of halvings that bring the value down to 1.
int halvings(int value) {
    // 2 gives 1, 8 gives 3 and 2048 gives 11; 1 and anything below it give 0.
    int k = 0;
    while (value > 1) {
        value /= 2;
        ++k;
    }
    return k;
}

void fillRectangle(Shader& plain, Colour colour, float left, float bottom, float right, float top) {
    setConstantColor(plain, colour.red, colour.green, colour.blue);
    const auto corners = cornerStrip(left, bottom, right, top);
    const GLint position = plain.attributeWithNameQuiet("position");
    if (position < 0) return;
    // The pointer leads to the local corners, which GL reads during glDrawArrays, so both calls
    // must stay in this scope and no array buffer may be bound.
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, corners.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace

int Two048Effect::pictureIndexForValue(int value) { return halvings(value) - 1; }

void Two048Effect::repeatsForValue(int value, int& rows, int& columns) {
    const int k = halvings(value);
    // Rows double at every second step and the columns make up the rest. Value 8 has k = 3 and
    // gets 2 x 2 copies; value 16 has k = 4 and gets 2 rows of 4, which is 8 copies.
    rows = 1 << ((k - 1) / 2);
    columns = k % 2 == 1 ? rows : 2 * rows;
}

void Two048Effect::createShader() {
    setShader(Shader::shaderWithName("RepeatedTexture"));
    startGame();
}

void Two048Effect::startGame() {
    std::lock_guard guard(lock_);
    for (auto& cell : cells_) cell.reset();
    // A new board has failed in no direction yet; else its first failed swipe would start it again.
    failedMoves_ = 0;
    addStartTiles();
    // Starting in popping makes the two new tiles grow in, with no slide before them.
    state_ = popping;
    moveStart_ = t();
}

void Two048Effect::addStartTiles() {
    addRandomTile();
    addRandomTile();
}

int Two048Effect::cellsAvailable() const {
    int free = 0;
    for (const auto& cell : cells_) free += cell ? 0 : 1;
    return free;
}

int Two048Effect::randomAvailableCell() const {
    const int available = cellsAvailable();
    if (available == 0) return -1;
    int n = randomNext() % available;
    for (int cell = 0; cell < cellCount; ++cell) {
        if (cells_[std::size_t(cell)]) continue;
        // Counts down over the free cells only. If just cells 1 and 2 are free and n is 1, cell 1
        // lowers it to 0 and cell 2 is returned.
        if (n-- == 0) return cell;
    }
    return -1;
}

void Two048Effect::insertTile(std::unique_ptr<Tile> tile) {
    // The index is read first because the move on the next line may leave tile empty. A tile
    // already in that cell would be destroyed.
    const int cell = tile->cell;
    cells_[std::size_t(cell)] = std::move(tile);
}

void Two048Effect::addRandomTile() {
    if (cellsAvailable() <= 0) return;
    auto tile = std::make_unique<Tile>();
    tile->cell = tile->previousCell = randomAvailableCell();
    // A draw below 0.9 gives a 2, otherwise a 4.
    tile->value = randomFloat() < 0.9f ? 2 : 4;
    tile->isNew = true;
    insertTile(std::move(tile));
}

void Two048Effect::mergeTiles() {
    for (auto& tile : cells_) {
        if (!tile || !tile->mergingTile) continue;
        // Dropping the tile that slid in and doubling its host belong together; one without the
        // other would change the sum on the board.
        tile->mergingTile.reset();
        tile->merged = true;
        tile->value *= 2;
    }
}

void Two048Effect::prepareTiles() {
    for (auto& tile : cells_) {
        if (!tile) continue;
        // Starting from the present cell gives a tile that does not move a slide of no length.
        tile->previousCell = tile->cell;
        tile->isNew = false;
        tile->merged = false;
        // This discards a waiting tile without doubling its host, so a running slide must go
        // through mergeTiles first.
        tile->mergingTile.reset();
    }
}

void Two048Effect::tapAtPoint(platform::Point point) {
    dragStart_ = point;
    dragging_ = true;
}

void Two048Effect::dragToPoint(platform::Point point) {
    if (!dragging_) return;
    const float threshold = EffectEnvironment::current()->isPhone() ? 0.2f : 0.1f;
    // One touch makes at most one move: the flag stays off after a swipe until the next
    // tapAtPoint, and is set again only if no threshold was passed. Sideways is tested first, so
    // on a phone a drag of (0.25, 0.4) moves right.
    dragging_ = false;
    const float dx = point.x - dragStart_.x, dy = point.y - dragStart_.y;
    if (dx > threshold) moveX(1, 0);
    else if (dx < -threshold) moveX(-1, 0);
    else if (dy > threshold) moveX(0, 1);
    else if (dy < -threshold) moveX(0, -1);
    else dragging_ = true;
}

// Exactly one of dx and dy must be non-zero; with both zero a tile would meet itself as its
// neighbour.
void Two048Effect::moveX(int dx, int dy) {
    std::lock_guard guard(lock_);
    // A slide still running keeps its merges.
    if (state_ == sliding) mergeTiles();
    prepareTiles();
    bool changed = false;
    for (int i = 0; i < side; ++i) {
        // Starts at the edge the tiles move towards, so the tiles ahead have already reached their
        // final cells when the next one looks for room.
        const int column = dx > 0 ? side - 1 - i : i;
        for (int j = 0; j < side; ++j) {
            const int row = dy > 0 ? side - 1 - j : j;
            const int cell = column + side * row;
            if (!cells_[std::size_t(cell)]) continue;
            const int value = cells_[std::size_t(cell)]->value;
            int farthest = -1;
            int x = column, y = row;
            bool mergedAway = false;
            while (x + dx >= 0 && x + dx < side && y + dy >= 0 && y + dy < side) {
                x += dx;
                y += dy;
                const int next = x + side * y;
                auto& other = cells_[std::size_t(next)];
                if (!other) {
                    farthest = next;
                    continue;
                }
                // A tile takes in one other per move. Swiping 2 2 2 left, the second joins the
                // first, and the third finds it occupied and stops beside it, giving 4 2. The
                // value is doubled only later, so 2 2 4 becomes 4 4 and not 8.
                if (other->value == value && !other->mergingTile) {
                    other->mergingTile = std::move(cells_[std::size_t(cell)]);
                    mergedAway = true;
                }
                break;
            }
            if (mergedAway) {
                changed = true;
            } else if (farthest >= 0) {
                // previousCell is left alone, since the slide is drawn from there to the new cell.
                cells_[std::size_t(cell)]->cell = farthest;
                cells_[std::size_t(farthest)] = std::move(cells_[std::size_t(cell)]);
                changed = true;
            }
        }
    }
    if (changed) {
        moveStart_ = t();
        // There is always room: a move that changes the board either had a free cell to slide into
        // or frees one by merging.
        addRandomTile();
        state_ = sliding;
        failedMoves_ = 0;
        return;
    }
    // Failed directions add up until a move succeeds. The same swipe repeated sets the same bit,
    // so all four must fail before a new game starts.
    failedMoves_ |= dx > 0 ? right : dx < 0 ? left : dy > 0 ? up : down;
    if (failedMoves_ == (right | left | up | down)) startGame();
}

// Changes state_ as well as returning the fraction, so draw calls it once per frame, under the
// lock and before any tile is drawn.
float Two048Effect::animationStep() {
    if (state_ == idle) return 0;
    const float a = (t() - moveStart_) / animationSeconds;
    if (a <= 1) return a;
    if (state_ == sliding) {
        // The merge waits for the end of the slide so that both tiles stay visible until they
        // meet. The 0 returned starts the pop in this same frame.
        mergeTiles();
        state_ = popping;
        moveStart_ = t();
        return 0;
    }
    state_ = idle;
    moveStart_ = 0;
    return 1;
}

void Two048Effect::drawBoard() {
    auto plain = Shader::plainColorShader();
    if (!plain) return;
    loadAttribsForShader(*plain);
    const float x = maxX(), y = maxY();
    fillRectangle(*plain, background, -x, -y, x, y);
    fillRectangle(*plain, boardColour, -boardHalfSide, -boardHalfSide, boardHalfSide, boardHalfSide);
    const float corner = firstCentre - tileSide / 2;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const float left = pitch * float(column) + corner, bottom = pitch * float(row) + corner;
            fillRectangle(*plain, emptyCellColour, left, bottom, left + tileSide, bottom + tileSide);
        }
}

void Two048Effect::drawTile(const Tile& tile, int cell, float anim) {
    float column = float(cell % side), row = float(cell / side);
    if (state_ == sliding) {
        // Its cell may still be crossed by sliding tiles, so a new tile appears only with the pop.
        if (tile.isNew) return;
        column = lerpFloat(float(tile.previousCell % side), column, anim);
        row = lerpFloat(float(tile.previousCell / side), row, anim);
    }
    Shader& program = *shader();
    int repeatRows = 1, repeatColumns = 1;
    repeatsForValue(tile.value, repeatRows, repeatColumns);
    const bool odd = halvings(tile.value) % 2 == 1;
    float crop[8];
    const int unit = selectTextureForShader(&program, pictureIndexForValue(tile.value), crop, odd ? 1.0f : 2.0f);
    // The unit square of each copy onto the picture's crop (first and last corner of the selection).
    Mat3 copy = mat3Identity();
    copy[0] = crop[6] - crop[0];
    copy[4] = crop[7] - crop[1];
    copy[6] = crop[0];
    copy[7] = crop[1];
    // The uniform holds a single matrix, so for unit 0 the effect's base matrix is combined with
    // the crop mapping instead of being uploaded separately.
    if (unit == 0) copy = mat3Multiply(textureBaseMatrix(), copy);
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, copy.data());

    float w = tileSide;
    // A new tile grows from nothing to full size, and a merged one swells to 1.2 times its side
    // and drops back once the state is idle.
    if (state_ == popping && tile.isNew) w = tileSide * anim;
    else if (state_ == popping && tile.merged) w = tileSide * (1 + 0.2f * anim);
    const float cx = pitch * column + firstCentre, cy = pitch * row + firstCentre;
    const auto corners = cornerStrip(cx - w / 2, cy - w / 2, cx + w / 2, cy + w / 2);
    const float C = float(repeatColumns), R = float(repeatRows);
    // The coordinates count copies: for value 16 they run from 0 to 4 across and 0 to 2 up.
    const float tcoords[8] = {0, 0, C, 0, 0, R, C, R};
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), tcoords, 4);
    // The tile sliding in is drawn towards its host's cell, not its own old one. This goes one
    // level deep, because a tile has finished its own move before another can join it.
    if (tile.mergingTile) drawTile(*tile.mergingTile, cell, anim);
}

void Two048Effect::draw() {
    if (!shader()) return;
    loadAttribs();
    drawBoard();
    // drawBoard loaded the attributes for the plain colour shader, so the tile shader's are loaded
    // again.
    loadAttribs();
    std::lock_guard guard(lock_);
    const float anim = animationStep();
    for (int cell = 0; cell < cellCount; ++cell)
        if (const auto& tile = cells_[std::size_t(cell)]) drawTile(*tile, cell, anim);
}

void Two048Effect::setBoard(const std::array<int, cellCount>& values) {
    std::lock_guard guard(lock_);
    for (int cell = 0; cell < cellCount; ++cell) {
        auto& slot = cells_[std::size_t(cell)];
        slot.reset();
        if (values[std::size_t(cell)] == 0) continue;
        slot = std::make_unique<Tile>();
        slot->cell = slot->previousCell = cell;
        slot->value = values[std::size_t(cell)];
    }
    state_ = idle;
    failedMoves_ = 0;
}

std::array<int, Two048Effect::cellCount> Two048Effect::boardValues() const {
    std::lock_guard guard(lock_);
    std::array<int, cellCount> values{};
    for (int cell = 0; cell < cellCount; ++cell)
        if (const auto& tile = cells_[std::size_t(cell)]) values[std::size_t(cell)] = tile->value;
    return values;
}

std::string Two048Effect::stateDescription() const {
    const auto values = boardValues();
    return GameStateLine()
        .number("state", state_)
        .number("failed", failedMoves_)
        .list("board", {values.begin(), values.end()})
        .text();
}
