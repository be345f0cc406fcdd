/*
 * Geometry of a single triangle: building it, measuring it and testing a point against it. The
 * stored area goes stale when a corner is moved, so a caller that edits x or y must run calcArea
 * again; the edge functions read the corners directly.
 */
#include "effects/shape/tiles/Tile.h"

#include <cmath>

Tile Tile::make(float x0, float y0, float x1, float y1, float x2, float y2) {
    Tile tile;
    tile.x = {x0, x1, x2};
    tile.y = {y0, y1, y2};
    tile.calcArea();
    return tile;
}

// The cross sum without its final halving: (0,0), (1,0), (0,1) gives 1. The absolute value makes
// the winding irrelevant.
void Tile::calcArea() { area = std::fabs(x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1])); }

bool Tile::contains(float px, float py) const {
    bool inside = false;
    for (int i = 0, j = 2; i < 3; j = i++) {
        // Exactly one end lies above py, so a horizontal edge is skipped and yj - yi below cannot
        // be zero.
        if ((py < y[static_cast<std::size_t>(j)]) != (py < y[static_cast<std::size_t>(i)])) {
            const float xi = x[static_cast<std::size_t>(i)], yi = y[static_cast<std::size_t>(i)];
            const float xj = x[static_cast<std::size_t>(j)], yj = y[static_cast<std::size_t>(j)];
            if (px < xi + (py - yi) * (xj - xi) / (yj - yi)) inside = !inside;
        }
    }
    return inside;
}

bool Tile::boundsExclude(float px, float py) const {
    const auto allBelow = [](const std::array<float, 3>& v, float p) { return v[0] < p && v[1] < p && v[2] < p; };
    const auto allAbove = [](const std::array<float, 3>& v, float p) { return v[0] > p && v[1] > p && v[2] > p; };
    return allBelow(x, px) || allAbove(x, px) || allBelow(y, py) || allAbove(y, py);
}

float Tile::edgeLength(int i) const {
    const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % 3);
    return std::hypot(x[b] - x[a], y[b] - y[a]);
}

int Tile::longestEdge() const {
    int longest = 0;
    // On a tie the lower index stays, so the choice is repeatable.
    for (int i = 1; i < 3; ++i)
        if (edgeLength(i) > edgeLength(longest)) longest = i;
    return longest;
}
