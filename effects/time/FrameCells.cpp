/*
 * Turns frame numbers and touch points into cells of a store, as pixel viewports for writing and
 * texture matrices for reading. The two atlas functions share one column and row rule, so a frame
 * written through the viewport is found again through the matrix. The grid functions can count
 * rows from the top, while GL counts from the bottom.
 */
#include "effects/time/FrameCells.h"

#include <algorithm>
#include <cmath>

namespace {

// The C++ remainder takes the sign of the dividend: -1 % 16 is -1, and adding the modulus brings
// it to 15.
int positiveModulo(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

int clampedIndex(double position, int count) {
    // Clamping comes before the cast, because converting a double outside the int range is
    // undefined.
    return static_cast<int>(std::clamp(std::floor(position), 0.0, static_cast<double>(count - 1)));
}

} // namespace

CellViewport gridCellViewport(int k, int gridX, int gridY, int width, int height) {
    if (gridX <= 0 || gridY <= 0) return {};
    const int column = positiveModulo(k, gridX);
    // Columns wrap but rows clamp: in a 4 x 4 grid, k = 5 gives column 1, row 1, while k = 16
    // gives column 0 of the last row.
    const int row = std::clamp(k / gridX, 0, gridY - 1);
    return {width / gridX * column, (gridY - 1 - row) * height / gridY, width / gridX, height / gridY};
}

std::optional<int> gridCellAtPoint(platform::Point p, float maxX, float maxY, int gridX, int gridY,
                                   bool rowsFromBottom) {
    if (gridX <= 0 || gridY <= 0 || !(maxX > 0) || !(maxY > 0)) return std::nullopt;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    // Maps -maxX..maxX onto 0..gridX; with four columns, p.x = 0 gives 2.0 and so column 2.
    const int column = clampedIndex((p.x / maxX + 1.0) * gridX * 0.5, gridX);
    const double rowPosition = rowsFromBottom ? (p.y / maxY + 1.0) * gridY * 0.5 : (1.0 - p.y / maxY) * gridY * 0.5;
    return column + gridX * clampedIndex(rowPosition, gridY);
}

CellViewport atlasCellViewport(int n, platform::Size cell) {
    const int frame = positiveModulo(n, atlasFrames);
    const int column = frame / atlasSide, row = frame % atlasSide;
    const int width = static_cast<int>(cell.width), height = static_cast<int>(cell.height);
    return {width * column, height * row, width, height};
}

Mat3 atlasCellMatrix(int n) {
    const int frame = positiveModulo(n, atlasFrames);
    const float share = 1.0f / atlasSide;
    Mat3 m = mat3Identity();
    m[0] = share;
    m[4] = share;
    // Entries 6 and 7 are the translation of a column-major matrix. Frame 6 sits in column 1, row
    // 2, so its offset is (0.25, 0.5).
    m[6] = static_cast<float>(frame / atlasSide) * share;
    m[7] = static_cast<float>(frame % atlasSide) * share;
    return m;
}
