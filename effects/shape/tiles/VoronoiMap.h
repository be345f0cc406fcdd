#pragma once

#include <vector>

#include "effects/shape/tiles/TileMap.h"

// The Voronoi diagram on a torus that the mosaic effects repeat as their tile map: every texel
// holds the wrapped offset to its nearest seed (negated for the glass, which mirrors the picture
// through the seed). Seeds lie at whole texels.
namespace voronoi {

struct Seed {
    int x = 0, y = 0;
};

std::vector<Seed> randomSeeds(int side, int count, const RandomSource& random);
// Each texel's nearest seed (row by row), found through a 4 × 4 bucket table visited from two
// buckets before the texel's column bucket onwards; among equally near seeds the first met in that
// order wins.
std::vector<int> nearestSeeds(int side, const std::vector<Seed>& seeds);
// The offset from a texel to a seed along one axis, wrapped into −side/2 … side/2.
int wrappedOffset(int from, int to, int side);
TileMap buildMap(int side, bool glass, const std::vector<Seed>& seeds);

} // namespace voronoi
