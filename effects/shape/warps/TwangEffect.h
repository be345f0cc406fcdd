#pragma once

#include <array>
#include <mutex>

#include "engine/effect/StandardEffect.h"

// The picture cut into 54 squares (6 × 9 upright, 9 × 6 lying) over the central 2 × 3 effect
// units, each turning and sizing like a spring: a finger sweeping over them kicks each square it
// enters, a double tap kicks them all, and a thumbnail kicks them all every 4 s. Each kicked
// square swings back to upright at its cell's size, losing 1 % of its speed a frame.
//
// The grid's shape follows the full size; the effect locks itself while it sets it in draw and
// while a finger is mapped to a square.
class TwangEffect : public StandardEffect {
public:
    static constexpr int squareCount = 54;
    static constexpr float thumbnailKickInterval = 4;

    struct Square {
        float ang = 0, angvel = 0, size = 1, sizevel = 0;
    };
    struct GridShape {
        int columns = 9, rows = 6;
        float mx = 1.5f, my = 1;  // half extents of the grid area
    };

    static GridShape gridShapeFor(platform::Size fullSize);
    // The square under a point, within the grid (clamped to its edge squares).
    static int squareAt(platform::Point point, const GridShape& shape);
    // One frame of a square's springs.
    static void stepSquare(Square& square, float dt);

    void setup() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;

    void kickSquare(int index);
    void kickAllSquares();
    // Every square upright at its cell's size and still.
    void restAllSquares();

    const std::array<Square, squareCount>& squares() const { return grid_; }
    GridShape gridShape() const;

private:
    void drawRow(int row, const GridShape& shape);

    std::array<Square, squareCount> grid_{};
    GridShape shape_;
    int tapX_ = -1, tapY_ = -1;
    float kickTimer_ = 0;
    mutable std::recursive_mutex lock_;
};
