#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "engine/effect/StandardEffect.h"

namespace two048 {

// One tile on the board, owned by its cell (or, while it slides into an equal tile, by that tile).
struct Tile {
    int cell = 0;
    // Where the tile lay before the current move: the slide starts there.
    int previousCell = 0;
    int value = 2;
    // Added by the current move: hidden while the others slide, then grows.
    bool isNew = false;
    // Doubled by the current move: swells while popping.
    bool merged = false;
    // The equal tile sliding into this one, removed when the slide ends.
    std::unique_ptr<Tile> mergingTile;
};

} // namespace two048

// The doubling game on a 4 x 4 board: a swipe slides every tile as far as it goes, two equal tiles
// that meet become one of double the value, and a move that changes the board adds a tile. A tile
// of value 2^k shows picture k - 1 repeated value / 2 times. A board on which no direction changes
// anything starts a new game.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// a move and the animation-and-tiles part of draw also hold the game's own lock.
class Two048Effect : public StandardEffect {
public:
    static constexpr int side = 4;
    static constexpr int cellCount = side * side;
    // Seconds of the slide and of the pop that follows it.
    static constexpr float animationSeconds = 0.1f;
    enum State { idle = 0, sliding = 1, popping = 2 };
    // The bits of failedMoves.
    enum Direction { right = 1, left = 2, up = 4, down = 8 };

    // Which picture a tile of the value shows (value 2 the first), and in how many rows and
    // columns it repeats it.
    static int pictureIndexForValue(int value);
    static void repeatsForValue(int value, int& rows, int& columns);

    void createShader() override;
    void startGame();
    void draw() override;
    void mergeTiles();
    void drawTile(const two048::Tile& tile, int cell, float anim);
    void addRandomTile();
    int cellsAvailable() const;
    int randomAvailableCell() const;
    void insertTile(std::unique_ptr<two048::Tile> tile);
    void addStartTiles();
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void prepareTiles();
    // dx and dy are -1, 0 or +1.
    void moveX(int dx, int dy);
    bool drawBehindToolbar() override { return false; }
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // A board of these values (0 empty) with nothing moving, as after a finished move.
    void setBoard(const std::array<int, cellCount>& values);
    std::array<int, cellCount> boardValues() const;
    const two048::Tile* tileAt(int cell) const { return cells_[std::size_t(cell)].get(); }
    int state() const { return state_; }
    int failedMoves() const { return failedMoves_; }

private:
    void drawBoard();
    // The slide or pop fraction, moving the state on when one ends.
    float animationStep();

    std::array<std::unique_ptr<two048::Tile>, cellCount> cells_;
    platform::Point dragStart_;
    bool dragging_ = false;
    float moveStart_ = 0;
    int failedMoves_ = 0;
    int state_ = idle;
    mutable std::recursive_mutex lock_;
};
