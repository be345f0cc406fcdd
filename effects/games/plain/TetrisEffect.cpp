/*
 * Runs a falling-block game whose current piece is stamped into the same grid as the blocks
 * already lying there. Each draw moves shrinking and falling cells first, then lets the computer
 * player step, then lets the piece drop, and last draws the grid colour by colour. Code that tests
 * or moves a stamped piece first lifts it out with setPiece(false), then changes its place and
 * stamps it back with setPiece(true). While cells move, okToMove_ is false and the piece stands
 * still. The lock must be recursive, since draw holds it when a lost game leads to resetJewels,
 * which takes it again.
 */
#include "effects/games/plain/TetrisEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameStateLine.h"
#include "effects/games/plain/RaisedBoxBatch.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/PictureStoreInterface.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TetrisEffect, StandardEffect);

namespace {

struct PieceShape {
    // 3 columns by 4 rows, top row first: X a cell.
    const char* cells;
    // Twice the turning centre, in cells.
    int cx2, cy2;
    // The shape's share of the draw in newPiece, out of totalWeight.
    int weight;
};

// A cell string is read in threes: the first one is the rows " X ", " XX", " X " and an empty one,
// a T lying on its side.
constexpr PieceShape shapes[TetrisEffect::pieceTypes] = {
    {" X  XX X    ", 2, 2, 2}, {"    XX X    ", 3, 3, 2}, {" X  XX XX   ", 3, 3, 1}, {" X XX XX    ", 1, 3, 1},
    {"   XXXXXX   ", 2, 3, 2}, {" X  X  X  X ", 2, 3, 1}, {" X  X  X    ", 2, 2, 2}, {" X  XX  X   ", 3, 2, 1},
    {"  X XX X    ", 3, 2, 1}, {" XX X  X    ", 2, 2, 2}, {"XX  X  X    ", 2, 2, 2}, {"XX  X  XX   ", 2, 2, 1},
    {" XX X XX    ", 2, 2, 1}, {" XX X  X  X ", 2, 3, 1}, {"XX  X  X  X ", 2, 3, 1}, {"    X  X    ", 2, 3, 1},
    {" X XXX X    ", 2, 2, 1},
};
// Must equal the sum of the weights above. With a larger total some draws would match no shape and
// fall back to type 0; with a smaller one the last shapes would come too rarely or not at all.
constexpr int totalWeight = 23;

constexpr float cellWidth = 0.18f, cellHeight = 0.12f;
constexpr float cameraDistance = 2.4142f;
constexpr float fallSpeed = 0.5f;
// Taken off every side, so a cell 0.12 high is gone after 0.06 / 0.6 = 0.1 s.
constexpr float shrinkSpeed = 0.6f;
constexpr float dropSeconds = 1;
constexpr float computerStepSeconds = 0.3f;
constexpr float tapSeconds = 0.2f;

// The texture pairs of a face's corners top left, top right, bottom left, bottom right for a block
// whose texture is turned by `rotation` quarter turns.
std::array<float, 8> faceTcoords(const platform::Rect& r, int rotation) {
    const float L = r.origin.x, R = r.origin.x + r.size.width, T = r.origin.y, B = r.origin.y + r.size.height;
    // Case 1 puts the texture's left bottom at the face's top left and its left top at the top
    // right, a clockwise quarter turn. This is the same sense in which turned() moves the cells,
    // so the picture stays whole across a turned piece.
    switch (rotation) {
    case 1: return {L, B, L, T, R, B, R, T};
    case 2: return {R, B, L, B, R, T, L, T};
    case 3: return {R, T, R, B, L, T, L, B};
    default: return {L, T, R, T, L, B, R, B};
    }
}

// The user's pictures' sequence number, once the count has let the store rebuild a list that a
// save or delete dropped: the cells' pictures are dealt again whenever it moves.
int picturesSequenceNumber() {
    auto store = PictureStoreInterface::userPictures();
    if (!store) return 0;
    store->count();
    return store->sequenceNumber();
}

} // namespace

TetrisEffect::TetrisEffect() = default;
TetrisEffect::~TetrisEffect() = default;

std::vector<TetrisEffect::Cell> TetrisEffect::shapeCells(int type) {
    std::vector<Cell> cells;
    const char* shape = shapes[type].cells;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (shape[3 * j + i] == 'X') cells.push_back({i, j});
    return cells;
}

TetrisEffect::Cell TetrisEffect::turned(int type, int rotation, Cell place) {
    // The centre is kept doubled so that one between two cells stays a whole number. For type 0,
    // place (2, 1) goes to (1, 2), (0, 1) and (1, 0) with rotations 1, 2 and 3. Results can leave
    // the box, even below 0: place (1, 3) of type 5 turns to (-1, 1), so callers must check the
    // board's bounds.
    const int cx2 = shapes[type].cx2, cy2 = shapes[type].cy2;
    switch (rotation) {
    case 1: return {cx2 - place.y, place.x};
    case 2: return {cx2 - place.x, cy2 - place.y};
    case 3: return {place.y, cy2 - place.x};
    default: return place;
    }
}

int TetrisEffect::weight(int type) { return shapes[type].weight; }

platform::Rect TetrisEffect::cellRect(int column, int row) {
    // The steps 0.2 * 0.9 and 0.1333 * 0.9 equal the cell's width and height, so neighbours touch
    // and the board fills -0.9 to 0.9 both ways.
    return platform::Rect::make((0.2f * float(column) - 1) * 0.9f, (0.13333334f * float(row) - 1) * 0.9f, cellWidth,
                                cellHeight);
}

ColorMatrix TetrisEffect::sideTint(int entry) {
    if (entry <= 0 || entry > colorCount) return identityColorMatrix();
    // Red, green and blue bits of each colour's side.
    static constexpr int channels[colorCount] = {1, 2, 3, 6, 4, 5, 7};
    ColorMatrix m{};
    const int bits = channels[entry - 1];
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // Entry 4 has the bits 6, green and blue: elements 4 to 11 become 0.2 while 0 to 3 stay 0.
        if (!(bits & (1 << channel))) continue;
        for (std::size_t row = 0; row < 4; ++row) m[4 * channel + row] = 0.2f;
    }
    m[15] = 1;
    return m;
}

// Does no range check, and the slots are null until resetJewels has run once.
TetrisGrid* TetrisEffect::at(int x, int y) const { return grid_[std::size_t(x)][std::size_t(y)].get(); }

void TetrisEffect::setup() {
    StandardEffect::setup();
    resetJewels();
    autoPlay_ = true;
}

void TetrisEffect::createShader() { setShader(Shader::swapColorsShader()); }

void TetrisEffect::returnToMenu() { autoPlay_ = true; }

void TetrisEffect::loadMvpMatrix() {
    // Makes the cells square on the screen: at 600 x 800 the scale is 0.889, so 0.18 * 0.889 * 300
    // and 0.12 * 400 both give 48 pixels. Touches divide x by it to get back to board units.
    scaleX_ = size().width > 0 ? (2.0f / 3) * size().height / size().width : 1;
    Mat4 m = mat4MakePerspective(float(M_PI) / 4, 1, 1, 100);
    m = mat4Scale(m, 1, -1, 1);
    m = mat4Scale(m, scaleX_, 1, 1);
    // At this distance a 45 degree field of view shows just -1 to 1 of the plane z = 0, as 1 /
    // tan(22.5 degrees) is 2.4142.
    setMvpMatrix(mat4Translate(m, 0, 0, -cameraDistance));
    setExtents(1, 1);
    flipYMatrix();
}

void TetrisEffect::resetJewels() {
    std::lock_guard guard(lock_);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            auto& slot = grid_[std::size_t(x)][std::size_t(y)];
            if (!slot) slot = std::make_unique<TetrisGrid>();
            *slot = TetrisGrid{};
            slot->fixedRect = slot->rect = cellRect(x, y);
        }
    spawnWaiting_ = false;
    ++gamesStarted_;
    // On an empty board each shape fits at its starting place, so newPiece cannot call back here a
    // second time.
    newPiece();
    dbSeqNo_ = picturesSequenceNumber();
}

void TetrisEffect::setPiece(bool put) {
    for (const Cell place : shapeCells(pieceType_)) {
        const Cell offset = turned(pieceType_, rotation_, place);
        const int x = pieceX_ + offset.x, y = pieceY_ + offset.y;
        // The piece must lie wholly on the board, for the first cell outside ends the loop with
        // the earlier ones already changed.
        if (x < 0 || x >= columns || y < 0 || y >= rows) return;
        TetrisGrid& cell = *at(x, y);
        cell.filled = put;
        const float w = textureRect_.size.width / 3, h = textureRect_.size.height / 4;
        // The part of the picture goes by the unturned place, so a cell keeps its part however the
        // piece is turned.
        cell.textureRect = platform::Rect::make(textureRect_.origin.x + float(place.x) * w,
                                                textureRect_.origin.y + float(place.y) * h, w, h);
        cell.color = color_;
        cell.rotation = rotation_;
    }
}

// The piece must be lifted out first or it would be blocked by itself. A filled cell decides at
// once; otherwise the last cell found outside gives the answer, and a cell past two edges reports
// bottom or top before the sides.
int TetrisEffect::checkPieceAtX(int x, int y) const {
    int finding = fits;
    for (const Cell place : shapeCells(pieceType_)) {
        const Cell offset = turned(pieceType_, rotation_, place);
        const int bx = x + offset.x, by = y + offset.y;
        const bool onBoard = bx >= 0 && bx < columns && by >= 0 && by < rows;
        if (onBoard && at(bx, by)->filled) return blocked;
        if (by >= rows) finding = offBottom;
        else if (by < 0) finding = offTop;
        else if (bx >= columns) finding = offRight;
        else if (bx < 0) finding = offLeft;
    }
    return finding;
}

bool TetrisEffect::spawn() {
    pieceY_ = 0;
    while (checkPieceAtX(pieceX_, pieceY_) == offTop) ++pieceY_;
    return checkPieceAtX(pieceX_, pieceY_) == fits;
}

int TetrisEffect::markFullRows() {
    int marked = 0;
    for (int y = 0; y < rows; ++y) {
        bool full = true;
        for (int x = 0; x < columns && full; ++x) full = at(x, y)->filled;
        if (!full) continue;
        // Marked cells stay filled until they have shrunk away, so the row still blocks a new
        // piece for now.
        for (int x = 0; x < columns; ++x) removeJewelX(x, y);
        ++marked;
    }
    return marked;
}

void TetrisEffect::newPiece() {
    rotation_ = 0;
    pieceY_ = 0;
    // Keeps touches from moving the piece before a draw has chosen its picture and stamped it.
    okToMove_ = false;
    // Tells autoPlay that this piece has no plan yet.
    destRotation_ = -1;
    int r = randomNext() % totalWeight;
    pieceType_ = 0;
    for (int type = 0; type < pieceTypes; ++type) {
        // With r = 5 the weights 2, 2, 1 and 1 bring it to 3, 1, 0 and -1, so type 3 is dealt.
        r -= shapes[type].weight;
        if (r < 0) {
            pieceType_ = type;
            break;
        }
    }
    pieceX_ = 5 - shapes[pieceType_].cx2 / 2;
    color_ = pieceType_ % colorCount;
    // The choice is left to draw, which goes on only when there is a shader to select the texture
    // for.
    pictureChosen_ = false;
    ++piecesDealt_;
    // Rows the last piece completed go first: a spawn they block waits for them to clear.
    const bool clearing = markFullRows() > 0;
    if (spawn()) return;
    if (clearing) {
        spawnWaiting_ = true;
        return;
    }
    resetJewels();
}

void TetrisEffect::pictureForPiece() {
    pictureChosen_ = true;
    int minColumn = 3, minRow = 4, maxColumn = -1, maxRow = -1;
    for (const Cell place : shapeCells(pieceType_)) {
        minColumn = std::min(minColumn, place.x);
        maxColumn = std::max(maxColumn, place.x);
        minRow = std::min(minRow, place.y);
        maxRow = std::max(maxRow, place.y);
    }
    const float W = float(maxColumn - minColumn + 1), H = float(maxRow - minRow + 1);
    float crop[8];
    selectTextureForShader(shader().get(), color_, crop, H / W);
    // Stretches the crop, which fits only the occupied cells, to the whole 3 x 4 box. Type 4 fills
    // 3 columns of rows 1 and 2, so the rectangle becomes twice the crop's height and starts half
    // a crop higher, and row 1 begins exactly at the crop's top.
    const float width = (crop[6] - crop[0]) * 3 / W, height = (crop[7] - crop[1]) * 4 / H;
    textureRect_ = platform::Rect::make(crop[0] - float(minColumn) * width / 3, crop[1] - float(minRow) * height / 4,
                                        width, height);
}

void TetrisEffect::removeJewelX(int x, int y) { at(x, y)->shrinking = true; }

void TetrisEffect::shrinkJewelX(int x, int y) {
    TetrisGrid* emptied = at(x, y);
    const float inset = shrinkSpeed * dt();
    emptied->rect = platform::Rect::make(emptied->rect.origin.x + inset, emptied->rect.origin.y + inset,
                                         emptied->rect.size.width - 2 * inset, emptied->rect.size.height - 2 * inset);
    if (emptied->rect.size.height > 0) return;
    // Swaps the emptied object up to row 0 while those above come down one row each. They get a
    // new resting place but keep the drawn one, from which updateCells lets them fall. A cell that
    // is itself shrinking goes on shrinking instead. The pointer to the emptied object stays
    // valid, since the swaps exchange owners and not contents.
    for (int row = y; row > 0; --row) {
        auto& slot = grid_[std::size_t(x)][std::size_t(row)];
        slot.swap(grid_[std::size_t(x)][std::size_t(row - 1)]);
        slot->fixedRect = cellRect(x, row);
        if (!slot->shrinking) slot->falling = true;
    }
    emptied->fixedRect = emptied->rect = cellRect(x, 0);
    emptied->filled = emptied->shrinking = emptied->falling = false;
}

void TetrisEffect::updateCells() {
    for (int x = 0; x < columns; ++x)
        for (int y = rows - 1; y >= 0; --y) {
            TetrisGrid& cell = *at(x, y);
            if (cell.falling) {
                okToMove_ = false;
                cell.rect.origin.y += fallSpeed * dt();
                if (y + 1 < rows) {
                    const TetrisGrid& below = *at(x, y + 1);
                    // Holds the cell on top of a falling one below, so a column comes down without
                    // overlapping.
                    if (below.falling && cell.rect.maxY() > below.rect.minY())
                        cell.rect.origin.y = below.rect.minY() - cell.rect.size.height;
                }
                if (cell.rect.origin.y >= cell.fixedRect.origin.y) {
                    cell.falling = false;
                    cell.rect = cell.fixedRect;
                }
            } else if (cell.shrinking) {
                okToMove_ = false;
                shrinkJewelX(x, y);
            }
        }
}

void TetrisEffect::gravity() {
    if (spawnWaiting_) {
        // The rows that blocked the new piece have gone; without room still, the game is over.
        spawnWaiting_ = false;
        if (!spawn()) {
            resetJewels();
            return;
        }
        dropTime_ = t();
    }
    // Harmless for a piece not yet stamped: spawn found its cells empty.
    setPiece(false);
    if (t() - dropTime_ > dropSeconds) {
        dropTime_ = t();
        if (checkPieceAtX(pieceX_, pieceY_ + 1) != fits) {
            // Has to come before newPiece, which looks for full rows in the grid.
            setPiece(true);
            newPiece();
            return;
        }
        ++pieceY_;
        // Moves the drag's start down with the piece, so a row it fell by itself is not counted as
        // dragged.
        dragStart_.y -= cellHeight;
    }
    setPiece(true);
}

// Rates a board for the computer player: 4 points off for each empty cell under a filled one, 4 on
// for each full row, 3 for each free row above the highest block. An empty board gives 100 + 3 *
// 15 = 145, a lone block on row 13 gives 100 - 4 + 39 = 135.
int TetrisEffect::scoreBoard() const {
    int score = 100, fullRows = 0, highest = rows;
    for (int x = 0; x < columns; ++x) {
        int top = rows;
        for (int y = 0; y < rows; ++y)
            if (at(x, y)->filled) {
                top = std::min(top, y);
                highest = std::min(highest, y);
            } else if (top < rows) {
                score -= 4;
            }
    }
    for (int y = 0; y < rows; ++y) {
        bool full = true;
        for (int x = 0; x < columns && full; ++x) full = at(x, y)->filled;
        fullRows += full ? 1 : 0;
    }
    return score + 4 * fullRows + 3 * highest;
}

// Tries each rotation in each column, dropping the lifted piece from the top to the last row where
// it fits, and keeps the best ending. The tests read the piece's own fields, so these are
// overwritten on the way and put back at the end. If nothing fits, destRotation_ stays -1 and only
// gravity moves the piece.
void TetrisEffect::planMove() {
    const int ownX = pieceX_, ownY = pieceY_, ownRotation = rotation_;
    int best = -1000;
    // Starts at -1 because a shape may leave its box's left column empty: the upright bar of type
    // 5 reaches column 0 only from there.
    for (int x = -1; x <= columns; ++x)
        for (int r = 0; r < 4; ++r) {
            rotation_ = r;
            int drop = -1, ending = fits;
            for (int y = 0; y < rows; ++y) {
                const int answer = checkPieceAtX(x, y);
                if (answer == fits) {
                    drop = y;
                } else if (answer != offTop) {
                    ending = answer;
                    break;
                }
            }
            // Sticking out sideways, or no row where it fits at all.
            if (ending == offLeft || ending == offRight || drop < 0) continue;
            pieceX_ = x;
            pieceY_ = drop;
            setPiece(true);
            // One point counts 10 and the random part stays below 10, so chance decides only
            // between equal boards.
            const int score = (scoreBoard() + drop) * 10 + randomNext() % 10;
            setPiece(false);
            if (score > best) {
                best = score;
                destPieceX_ = x;
                destRotation_ = r;
            }
        }
    pieceX_ = ownX;
    pieceY_ = ownY;
    rotation_ = ownRotation;
}

void TetrisEffect::stepTowardsPlan() {
    if (t() - moveTime_ <= computerStepSeconds) return;
    moveTime_ = t();
    const int ownX = pieceX_, ownY = pieceY_, ownRotation = rotation_;
    // One step at a time: turns first, always the same way, then columns, then rows. Going from
    // rotation 0 to 3 takes three steps. A step that does not fit is undone and tried again later,
    // while gravity keeps lowering the piece.
    if (rotation_ != destRotation_) rotation_ = (rotation_ + 1) % 4;
    else if (pieceX_ != destPieceX_) pieceX_ += pieceX_ < destPieceX_ ? 1 : -1;
    else ++pieceY_;
    if (checkPieceAtX(pieceX_, pieceY_) == fits) return;
    pieceX_ = ownX;
    pieceY_ = ownY;
    rotation_ = ownRotation;
}

void TetrisEffect::autoPlay() {
    setPiece(false);
    if (destRotation_ < 0) planMove();
    if (destRotation_ >= 0) stepTowardsPlan();
    setPiece(true);
}

void TetrisEffect::advanceTime(float dt, std::int64_t frame) {
    // Compared before the base class handles the frame, so that further calls with the same frame
    // number do not advance the clock again.
    const bool newFrame = frame != timeFrame();
    StandardEffect::advanceTime(dt, frame);
    if (newFrame) frameClock_ += dt;
}

void TetrisEffect::addCell(RaisedBoxBatch& batch, int x, int y) {
    const TetrisGrid& cell = *at(x, y);
    RaisedBoxBatch::Block block;
    block.rect = cell.rect;
    block.moving = cell.falling || cell.shrinking;
    // In the order above, left, right, below; the outside of the board counts as open.
    block.openNeighbours = {y > 0 ? isOpenNeighbour(at(x, y - 1)) : true, x > 0 ? isOpenNeighbour(at(x - 1, y)) : true,
                            x + 1 < columns ? isOpenNeighbour(at(x + 1, y)) : true,
                            y + 1 < rows ? isOpenNeighbour(at(x, y + 1)) : true};
    batch.faceTcoords = faceTcoords(cell.textureRect, cell.rotation);
    drawRaisedBox(batch, block);
}

void TetrisEffect::drawBoard() {
    Shader& program = *shader();
    const GLint position = program.attributeWithNameQuiet("position");
    const GLint tcoord = program.attributeWithNameQuiet("tcoord");
    if (position < 0) return;
    RaisedBoxBatch batch([&](const float* positions, const float* tcoords, int count) {
        glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, positions);
        if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
        glDrawArrays(GL_TRIANGLES, 0, count);
    });
    const float aspect = (size().height / rows) / (size().width / columns);
    for (int m = 0; m < colorCount; ++m) {
        float crop[8];
        // Called for the texture alone: the crop is not used, since each cell carries its own
        // texture rectangle.
        selectTextureForShader(&program, m, crop, aspect);
        for (const auto faces : {RaisedBoxBatch::Faces::sidesOnly, RaisedBoxBatch::Faces::frontOnly}) {
            uploadColorMatrix(program, sideTint(faces == RaisedBoxBatch::Faces::sidesOnly ? m + 1 : 0));
            batch.faces = faces;
            for (int x = 0; x < columns; ++x)
                for (int y = 0; y < rows; ++y)
                    if (at(x, y)->filled && at(x, y)->color == m) addCell(batch, x, y);
            // Ends the pass before the tint or the texture changes, as triangles are drawn with
            // the state set at that moment.
            batch.finish();
        }
    }
}

void TetrisEffect::draw() {
    if (!shader()) return;
    // A changed picture list or a switch to full screen starts a new board.
    if (picturesSequenceNumber() != dbSeqNo_ || (fullScreen() && !wasFullScreen_)) resetJewels();
    wasFullScreen_ = fullScreen();
    loadAttribs();
    std::lock_guard guard(lock_);
    // Must come before any stamping in this draw, because setPiece copies textureRect_ into the
    // cells.
    if (!pictureChosen_) pictureForPiece();
    // Assumed true until updateCells meets a moving cell.
    okToMove_ = true;
    updateCells();
    if (autoPlay_ && okToMove_ && !spawnWaiting_) autoPlay();
    if (okToMove_) gravity();
    else dropTime_ = t();
    enableDepthTest();
    drawBoard();
    glDisable(GL_DEPTH_TEST);
}

void TetrisEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    std::lock_guard guard(lock_);
    autoPlay_ = false;
    touching_ = true;
    tapClock_ = frameClock_;
    dragged_ = draggedDown_ = false;
    dragStart_ = {point.x / scaleX_, point.y};
}

void TetrisEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (!okToMove_ || spawnWaiting_) return;
    setPiece(false);
    // Once a touch has pulled the piece down it no longer moves it sideways.
    if (!draggedDown_) {
        // Becomes -1 or 1 only after a whole cell's width, and moves one column a call. Dragged
        // 0.4 from the start, the piece moves one column and leaves 0.22, the next call moves it
        // another and leaves 0.04.
        const int s = int(std::clamp((point.x / scaleX_ - dragStart_.x) / cellWidth, -1.0f, 1.0f));
        if (s != 0 && checkPieceAtX(pieceX_ + s, pieceY_) == fits) {
            pieceX_ += s;
            dragStart_.x += float(s) * cellWidth;
            dragged_ = true;
        }
    }
    if ((point.y - dragStart_.y) / -cellHeight >= 1 && checkPieceAtX(pieceX_, pieceY_ + 1) == fits) {
        ++pieceY_;
        dragStart_.y -= cellHeight;
        dragged_ = draggedDown_ = true;
    }
    setPiece(true);
}

void TetrisEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    const bool tap = touching_ && frameClock_ - tapClock_ < tapSeconds && !dragged_;
    touching_ = false;
    if (!tap || !okToMove_ || spawnWaiting_) return;
    setPiece(false);
    const int ownX = pieceX_, ownY = pieceY_, ownRotation = rotation_;
    rotation_ = (rotation_ + 1) % 4;
    // Pushed back in from a wall or the top; turning into the stack or the floor is refused.
    for (int kick = 0; kick < columns + rows; ++kick) {
        const int answer = checkPieceAtX(pieceX_, pieceY_);
        if (answer == offLeft) ++pieceX_;
        else if (answer == offRight) --pieceX_;
        else if (answer == offTop) ++pieceY_;
        else if (answer == fits) break;
        else {
            pieceX_ = ownX;
            pieceY_ = ownY;
            rotation_ = ownRotation;
            break;
        }
    }
    if (checkPieceAtX(pieceX_, pieceY_) != fits) {
        pieceX_ = ownX;
        pieceY_ = ownY;
        rotation_ = ownRotation;
    }
    setPiece(true);
}

std::array<bool, TetrisEffect::columns * TetrisEffect::rows> TetrisEffect::filledCells() const {
    std::lock_guard guard(lock_);
    std::array<bool, columns * rows> filled{};
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) filled[std::size_t(x + columns * y)] = at(x, y)->filled;
    return filled;
}

void TetrisEffect::setFilledCells(const std::array<bool, columns * rows>& filled) {
    std::lock_guard guard(lock_);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            TetrisGrid& cell = *at(x, y);
            // Cells under the current piece are taken for the piece at the next lift and move with
            // it, so its place should be left free.
            cell.filled = filled[std::size_t(x + columns * y)];
            cell.shrinking = cell.falling = false;
            cell.rect = cell.fixedRect;
        }
}

// Changes only the fields: cells stamped for the former piece stay filled unless setFilledCells
// clears them. The plan is dropped, since it was made for another piece.
void TetrisEffect::setCurrentPiece(int type, int rotation, int x, int y) {
    std::lock_guard guard(lock_);
    pieceType_ = type;
    color_ = type % colorCount;
    rotation_ = rotation;
    pieceX_ = x;
    pieceY_ = y;
    destRotation_ = -1;
    spawnWaiting_ = false;
}

std::string TetrisEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    std::vector<int> filled;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) filled.push_back(at(x, y)->filled ? 1 : 0);
    return GameStateLine()
        .flag("autoplay", autoPlay_)
        .number("piece", pieceType_)
        .number("rotation", rotation_)
        .number("x", pieceX_)
        .number("y", pieceY_)
        .number("pieces", piecesDealt_)
        .number("games", gamesStarted_)
        .list("filled", filled)
        .text();
}
