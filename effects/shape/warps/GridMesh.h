#pragma once

#include <functional>

#include "effects/shape/warps/MeshVertices.h"

// The grid mesh of the pinch warps and the vibration modes: 32 × 32 vertices evenly over the
// effect area (31 × 31 cells), drawn as 31 triangle strips of 64 vertices, strip i joining vertex
// row i and row i + 1 column by column.

inline constexpr int gridVerticesPerSide = 32;
inline constexpr int gridStrips = gridVerticesPerSide - 1;
using GridStrip = MeshVertices<2 * gridVerticesPerSide>;

// Vertex (row i, column j) in effect units.
platform::Point gridPosition(int i, int j, float maxX, float maxY);

// The window of the picture that the effect's own ratio gives (getTextureCoords with flip 1):
// normally the whole picture, (0, 0) to (1, 1).
struct PictureRect {
    float u0 = 0, v0 = 0, width = 1, height = 1;

    static PictureRect of(const Effect& effect);
    // The picture coordinate of a point in effect units.
    platform::Point coordinateOf(platform::Point point, float maxX, float maxY) const {
        return {u0 + width / 2 + point.x * width / (2 * maxX), v0 + height / 2 + point.y * height / (2 * maxY)};
    }
};

// Fills strip `row` (0 .. gridStrips - 1); tcoordOf(i, j, position) gives each vertex's picture
// coordinate.
template <class TcoordOf>
void buildGridStrip(GridStrip& strip, int row, float maxX, float maxY, const TcoordOf& tcoordOf) {
    strip.count = 0;
    for (int j = 0; j < gridVerticesPerSide; ++j)
        for (int i : {row, row + 1}) {
            const platform::Point position = gridPosition(i, j, maxX, maxY);
            strip.add(position, tcoordOf(i, j, position));
        }
}

// The grid with the effect's bound program, its vertex at P showing the picture at shown(P).
void drawWarpedGrid(StandardEffect& effect, const PictureRect& picture,
                    const std::function<platform::Point(platform::Point vertex)>& shown);
