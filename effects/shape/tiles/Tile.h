#pragma once

#include <array>

// One triangle of the tile mosaic, its corners in picture coordinates (0 … 1, origin at the
// lower left), with twice its area kept up to date by calcArea.
struct Tile {
    std::array<float, 3> x{};
    std::array<float, 3> y{};
    float area = 0;

    static Tile make(float x0, float y0, float x1, float y1, float x2, float y2);
    void calcArea();
    // The even-odd crossing test: a ray from the point crosses an odd number of the edges.
    bool contains(float px, float py) const;
    // All three corners lie on one side of the point in x or in y: it cannot hold the point.
    bool boundsExclude(float px, float py) const;
    // The first strictly longest edge: from corner i to corner (i + 1) mod 3.
    int longestEdge() const;
    float edgeLength(int i) const;
};
