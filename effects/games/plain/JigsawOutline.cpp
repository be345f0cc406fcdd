/*
 * Builds the geometry of a random jigsaw: edge radii and directions are drawn once, cells come
 * from an even grid about the origin, and an outline combines the two. Each inner edge is stored a
 * single time, with the piece below it or to its left, and pieceOutline reads that entry from both
 * sides, so that a tab and its socket match. Row 0 is the bottom row.
 */
#include "effects/games/plain/JigsawOutline.h"

#include <cmath>
#include <numbers>

#include "engine/render/Numeric.h"

namespace jigsaw {

namespace {

// Keeps two sockets of one piece apart: with maxX = maxY = 1 a cell is 0.32 by 0.267, so the
// middles of adjoining edges lie about 0.208 apart, more than twice this radius.
constexpr float largestRadius = 0.096f;
constexpr float puzzleHalf = 0.8f;

std::size_t indexOf(int column, int row) { return std::size_t(column * rows + row); }

} // namespace

Edges Edges::random() {
    Edges edges;
    for (std::size_t i = 0; i < std::size_t(pieceCount); ++i) {
        edges.radiusAbove[i] = (randomFloat() * 0.5f + 0.5f) * largestRadius;
        edges.bitAbove[i] = randomNext() & 1;
        edges.radiusRight[i] = (randomFloat() * 0.5f + 0.5f) * largestRadius;
        edges.bitRight[i] = randomNext() & 1;
    }
    return edges;
}

platform::Rect cellRect(int column, int row, float maxX, float maxY) {
    const float width = 2 * puzzleHalf * maxX, height = 2 * puzzleHalf * maxY;
    const float left = width * float(column) / columns - puzzleHalf * maxX;
    const float right = width * float(column + 1) / columns - puzzleHalf * maxX;
    const float bottom = height * float(row) / rows - puzzleHalf * maxY;
    const float top = height * float(row + 1) / rows - puzzleHalf * maxY;
    return platform::Rect::make(left, bottom, right - left, top - bottom);
}

std::vector<platform::Point> pieceOutline(const Edges& edges, int c, int r, float maxX, float maxY) {
    const platform::Rect cell = cellRect(c, r, maxX, maxY);
    const float L = cell.minX(), R = cell.maxX(), B = cell.minY(), T = cell.maxY();
    const float cx = cell.midX(), cy = cell.midY();
    std::vector<platform::Point> outline;
    outline.push_back({L, T});
    if (r < rows - 1) {
        // A set bit dips into this piece (a socket); a clear one rises above it (a tab).
        const std::size_t above = indexOf(c, r);
        appendArcPoints(outline, {cx, T}, edges.radiusAbove[above], 180, edges.bitAbove[above] ? 360 : 0);
    }
    outline.push_back({R, T});
    if (c < columns - 1) {
        const std::size_t right = indexOf(c, r);
        // Here the bit reads the other way round: set, the arc runs 90, 0, -90 and bulges out of
        // this piece; clear, it passes 180 and cuts in.
        appendArcPoints(outline, {R, cy}, edges.radiusRight[right], 90, edges.bitRight[right] ? -90 : 270);
    }
    outline.push_back({R, B});
    if (r > 0) {
        const std::size_t below = indexOf(c, r - 1);
        // The same half circle as the lower piece's top edge, run from right to left to keep the
        // outline clockwise.
        appendArcPoints(outline, {cx, B}, edges.radiusAbove[below], 0, edges.bitAbove[below] ? -180 : 180);
    }
    outline.push_back({L, B});
    if (c > 0) {
        const std::size_t left = indexOf(c - 1, r);
        appendArcPoints(outline, {L, cy}, edges.radiusRight[left], 270, edges.bitRight[left] ? 450 : 90);
    }
    return outline;
}

} // namespace jigsaw

void appendArcPoints(std::vector<platform::Point>& points, platform::Point centre, float radius, float startDegrees,
                     float endDegrees) {
    constexpr float radiansPerDegree = std::numbers::pi_v<float> / 180;
    for (int i = 0; i < jigsaw::arcPoints; ++i) {
        // Dividing by arcPoints - 1 includes both ends: a half circle advances 18 degrees a point.
        const float a = (startDegrees + (endDegrees - startDegrees) * float(i) / (jigsaw::arcPoints - 1)) *
                        radiansPerDegree;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}
