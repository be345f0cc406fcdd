#pragma once

#include <optional>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

// Where frames go in the frame stores, and which cell a touch means.

struct CellViewport {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const CellViewport&, const CellViewport&) = default;
};

// Cell k of a grid of gridX x gridY cells over a store of width x height pixels, rows counted
// from the top (integer arithmetic).
CellViewport gridCellViewport(int k, int gridX, int gridY, int width, int height);

// The grid cell under a point in effect coordinates, rows counted from the top, or from the bottom
// with rowsFromBottom. A point on or past the far edge means the last column or row; a
// non-finite point means none.
std::optional<int> gridCellAtPoint(platform::Point p, float maxX, float maxY, int gridX, int gridY,
                                   bool rowsFromBottom = false);

// The sixteen-frame store of the time-lapse and the slow motion: frame n (reused modulo 16) in
// column (n / 4) mod 4 and row n mod 4 counted from the bottom.
inline constexpr int atlasSide = 4;
inline constexpr int atlasFrames = atlasSide * atlasSide;
CellViewport atlasCellViewport(int n, platform::Size cell);
// Maps the unit square onto frame n's cell of the store.
Mat3 atlasCellMatrix(int n);
