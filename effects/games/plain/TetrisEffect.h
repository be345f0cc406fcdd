#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/StandardEffect.h"

class RaisedBoxBatch;

// One cell of the falling-block board. The objects stay in their columns; what they show changes.
class TetrisGrid {
public:
    // Where the cell rests and where its block is drawn now (model units, y down the screen).
    platform::Rect fixedRect;
    platform::Rect rect;
    // The part of the piece's picture the block shows, in texture coordinates.
    platform::Rect textureRect;
    int color = 0;
    // Quarter turns of the texture, 0 to 3.
    int rotation = 0;
    bool shrinking = false;
    bool filled = false;
    bool falling = false;

    bool leavesSideOpen() const { return shrinking || falling || !filled; }
};

// The falling-block game on 10 columns by 15 rows: pieces of 2 to 6 cells from 17 weighted shapes
// fall a row a second; a drag moves the piece sideways or down, a short tap turns it. Full rows
// shrink away when the next piece comes and the rows above move down. A piece that finds no room
// starts an empty board. Each piece spreads one picture (its colour, 0 to 6) over its cells, drawn
// as raised blocks with sides tinted in the piece's colour. A computer player plays until the first
// tap, and again once the effect is left.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// both also hold the game's own lock.
class TetrisEffect : public StandardEffect {
public:
    static constexpr int columns = 10;
    static constexpr int rows = 15;
    static constexpr int pieceTypes = 17;
    static constexpr int colorCount = 7;
    // A cell of a piece's 3 x 4 box on the board.
    struct Cell {
        int x, y;
    };
    enum Fit { fits = 0, offLeft = 1, offRight = 2, offTop = 3, offBottom = 4, blocked = 5 };

    TetrisEffect();
    ~TetrisEffect() override;

    // The shape's filled places (column i, row j of its box), in shape order: columns, then rows.
    static std::vector<Cell> shapeCells(int type);
    // Where shape place (i, j) lies relative to the box for the rotation.
    static Cell turned(int type, int rotation, Cell place);
    static int weight(int type);
    static platform::Rect cellRect(int column, int row);
    // Entry 0 the fronts, 1 + colour the sides of that colour.
    static ColorMatrix sideTint(int entry);

    void setup() override;
    bool drawBehindToolbar() override { return false; }
    void resetJewels();
    void loadMvpMatrix() override;
    void createShader() override;
    void setPiece(bool put);
    int checkPieceAtX(int x, int y) const;
    void newPiece();
    void autoPlay();
    int scoreBoard() const;
    void draw() override;
    void removeJewelX(int x, int y);
    void shrinkJewelX(int x, int y);
    void returnToMenu() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    std::string directions() override { return "Tap to rotate the piece, or drag to move it."; }
    void advanceTime(float dt, std::int64_t frame) override;
    std::string stateDescription() const override;

    // Tests and the tool: the board as filled flags (column + 10 x row, row 0 at the top), the
    // piece, and a crafted board with nothing moving.
    std::array<bool, columns * rows> filledCells() const;
    void setFilledCells(const std::array<bool, columns * rows>& filled);
    void setCurrentPiece(int type, int rotation, int x, int y);
    int pieceType() const { return pieceType_; }
    int pieceRotation() const { return rotation_; }
    int pieceX() const { return pieceX_; }
    int pieceY() const { return pieceY_; }
    bool isAutoPlaying() const { return autoPlay_; }
    bool okToMove() const { return okToMove_; }
    // Pieces that have come since the effect was made, and boards started.
    int piecesDealt() const { return piecesDealt_; }
    int gamesStarted() const { return gamesStarted_; }
    const TetrisGrid& cell(int x, int y) const { return *grid_[std::size_t(x)][std::size_t(y)]; }

private:
    // True when the piece fits its box at (x, y); rises through the top rows as a new piece does.
    bool spawn();
    // Marks every full row's cells shrinking; answers how many rows.
    int markFullRows();
    void updateCells();
    void gravity();
    void planMove();
    void stepTowardsPlan();
    void drawBoard();
    void addCell(RaisedBoxBatch& batch, int x, int y);
    void pictureForPiece();
    TetrisGrid* at(int x, int y) const;

    std::array<std::array<std::unique_ptr<TetrisGrid>, rows>, columns> grid_;
    int pieceX_ = 0, pieceY_ = 0, pieceType_ = 0, rotation_ = 0, color_ = 0;
    platform::Rect textureRect_ = platform::Rect::make(0, 0, 1, 1);
    bool pictureChosen_ = false;
    int destPieceX_ = 0, destRotation_ = -1;
    bool autoPlay_ = true;
    bool okToMove_ = false;
    // A new piece that found no room while full rows were still to clear: it waits for them.
    bool spawnWaiting_ = false;
    float dropTime_ = 0, moveTime_ = 0;
    // The tap's start on the frame clock, which runs with the frames whatever the speed.
    float tapClock_ = 0, frameClock_ = 0;
    bool touching_ = false;
    bool dragged_ = false, draggedDown_ = false;
    platform::Point dragStart_;
    // The pictures' sequence number the board was dealt with.
    int dbSeqNo_ = -1;
    bool wasFullScreen_ = false;
    float scaleX_ = 1;
    int piecesDealt_ = 0;
    int gamesStarted_ = 0;
    mutable std::recursive_mutex lock_;
};
