/*
 * Draws the picture as a grid of squares, each on its own springs. A touch is mapped to a cell by
 * squareAt and kicked by kickSquare, which sets the angle and size at once; drawRow then builds a
 * row's triangles from the present state and steps the springs afterwards. The squares lie row by
 * row in one array, which both grid shapes fill exactly (6 × 9 and 9 × 6). Touches and drawing
 * share the grid's shape under the lock.
 */
#include "effects/shape/warps/TwangEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/shape/warps/GridMesh.h"
#include "effects/shape/warps/MeshVertices.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(TwangEffect, StandardEffect);

TwangEffect::GridShape TwangEffect::gridShapeFor(platform::Size fullSize) {
    if (fullSize.height > fullSize.width) return {6, 9, 1, 1.5f};
    return {9, 6, 1.5f, 1};
}

int TwangEffect::squareAt(platform::Point point, const GridShape& shape) {
    // Maps -mx..mx onto 0..columns: with 9 columns and mx 1.5, x = 0.6 gives 4.5 × 2.1 / 1.5 =
    // 6.3, so column 6. The right edge itself gives 9, which the clamp below turns into 8.
    const int c = static_cast<int>(static_cast<float>(shape.columns) * 0.5f * (point.x + shape.mx) / shape.mx);
    const int r = static_cast<int>(static_cast<float>(shape.rows) * 0.5f * (point.y + shape.my) / shape.my);
    return std::clamp(c, 0, shape.columns - 1) + std::clamp(r, 0, shape.rows - 1) * shape.columns;
}

void TwangEffect::stepSquare(Square& square, float dt) {
    // A frame counts as at most 0.1 s, so h stays at or below 0.5 and a stall cannot fling the
    // squares.
    const float h = 5 * std::min(dt, 0.1f);
    // The angle moves first and the speed then uses the new angle, which keeps the spring from
    // gaining energy. From angle 1 at rest with h = 0.1, the speed becomes -0.4 and the next step
    // gives 0.96.
    square.ang += h * square.angvel;
    square.angvel = square.angvel * 0.99f - 4 * h * square.ang;
    square.size += h * square.sizevel;
    square.sizevel = square.sizevel * 0.99f - 3 * h * (square.size - 1);
}

void TwangEffect::setup() {
    StandardEffect::setup();
    {
        // A finger may arrive before the first draw: it must find a grid to map to.
        std::lock_guard guard(lock_);
        shape_ = gridShapeFor(fullSize());
        tapX_ = tapY_ = -1;
    }
    kickAllSquares();
}

TwangEffect::GridShape TwangEffect::gridShape() const {
    std::lock_guard guard(lock_);
    return shape_;
}

void TwangEffect::kickSquare(int index) {
    if (index < 0 || index >= squareCount) return;
    Square& square = grid_[static_cast<std::size_t>(index)];
    square.ang = (randomFloat() - 0.5f) * 6;
    square.size = 2 * randomFloat();
    square.angvel = square.sizevel = 0;
}

void TwangEffect::kickAllSquares() {
    for (int i = 0; i < squareCount; ++i) kickSquare(i);
}

void TwangEffect::restAllSquares() { grid_.fill(Square{}); }

void TwangEffect::tapAtPoint(platform::Point point) {
    if (tapCount() == 2) kickAllSquares();
    {
        std::lock_guard guard(lock_);
        // Forgetting the last cell lets a tap on the same square kick it again; dragToPoint would
        // otherwise return early.
        tapX_ = tapY_ = -1;
    }
    dragToPoint(point);
}

void TwangEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    const int index = squareAt(point, shape_);
    const int c = index % shape_.columns, r = index / shape_.columns;
    // A finger moving within one square must not restart its swing at every move.
    if (c == tapX_ && r == tapY_) return;
    tapX_ = c;
    tapY_ = r;
    kickSquare(index);
}

void TwangEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    if (!fullScreen() && t() > kickTimer_) {
        kickTimer_ = t() + thumbnailKickInterval;
        kickAllSquares();
    }
    // The rows are drawn from a copy, so the lock is not held during the GL calls.
    GridShape shape;
    {
        std::lock_guard guard(lock_);
        shape_ = gridShapeFor(fullSize());
        shape = shape_;
    }
    for (int row = 0; row < shape.rows; ++row) drawRow(row, shape);
}

void TwangEffect::drawRow(int row, const GridShape& shape) {
    constexpr float pi = std::numbers::pi_v<float>;
    // Lower left, upper left, lower right; upper left, lower right, upper right.
    static constexpr float cornerTurns[6] = {5 * pi / 4, 3 * pi / 4, -pi / 4, 3 * pi / 4, -pi / 4, pi / 4};
    // The same corners as low (0) or high (1) sides in x and y; the order must match cornerTurns,
    // as k indexes both.
    static constexpr int cornerSides[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
    const PictureRect picture = PictureRect::of(*this);
    // Half a cell's extents: 1.5 / 9 is about 0.167 for cells 0.333 wide.
    const float cellX = shape.mx / static_cast<float>(shape.columns), cellY = shape.my / static_cast<float>(shape.rows);
    MeshVertices<6 * 9> vertices;
    for (int c = 0; c < shape.columns; ++c) {
        Square& square = grid_[static_cast<std::size_t>(c + row * shape.columns)];
        const platform::Point centre{(static_cast<float>(c) + 0.5f) * 2 * cellX - shape.mx,
                                     (static_cast<float>(row) + 0.5f) * 2 * cellY - shape.my};
        for (int k = 0; k < 6; ++k) {
            // At angle 0 and size 1 the √2 cancels the cosine and sine of π/4, so the vertex lands
            // on the cell's own corner.
            const float a = square.ang + cornerTurns[k];
            const platform::Point position{
                centre.x + cellX * square.size * std::numbers::sqrt2_v<float> * std::cos(a),
                centre.y + cellY * square.size * std::numbers::sqrt2_v<float> * std::sin(a)};
            // The picture is read at the resting corner, so each square carries its piece of it
            // along.
            const platform::Point corner{centre.x + (cornerSides[k][0] ? cellX : -cellX),
                                         centre.y + (cornerSides[k][1] ? cellY : -cellY)};
            vertices.add(position, picture.coordinateOf(corner, maxX(), maxY()));
        }
        stepSquare(square, dt());
    }
    vertices.draw(*this, GL_TRIANGLES);
}
