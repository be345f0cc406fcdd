#pragma once

#include <array>
#include <vector>

#include "platform/foundation/Geometry.h"

// The outlines of jigsaw pieces: straight outer edges, and on each inner edge a circular tab on
// one side that fits the socket of the same radius on the other.
namespace jigsaw {

constexpr int columns = 5;
constexpr int rows = 6;
constexpr int pieceCount = columns * rows;
// Points an arc adds to an outline.
constexpr int arcPoints = 11;

// The random edges of one puzzle, indexed column * rows + row: the edge above each piece and the
// edge to its right. A bit says which side the bulge points to; radii lie in 0.048 .. 0.096.
struct Edges {
    std::array<int, pieceCount> bitAbove{};
    std::array<float, pieceCount> radiusAbove{};
    std::array<int, pieceCount> bitRight{};
    std::array<float, pieceCount> radiusRight{};

    // Drawn from the process-wide generator.
    static Edges random();
};

// The home cell of a piece (without its tabs) in a puzzle spanning +-0.8 maxX by +-0.8 maxY.
platform::Rect cellRect(int column, int row, float maxX, float maxY);

// The piece's closed outline, clockwise from its top left corner.
std::vector<platform::Point> pieceOutline(const Edges& edges, int column, int row, float maxX, float maxY);

} // namespace jigsaw

// Appends arcPoints points of the circle about `centre`, from `startDegrees` to `endDegrees`.
void appendArcPoints(std::vector<platform::Point>& points, platform::Point centre, float radius, float startDegrees,
                     float endDegrees);
