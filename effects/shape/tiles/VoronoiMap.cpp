/*
 * Turns a set of random seeds into a tile map of offsets. The seeds are sorted into buckets, each
 * texel finds its nearest one by wrapped distance, and the offset to that seed is scaled into a
 * texel. The functions share no state, so the same seeds give the same map.
 */
#include "effects/shape/tiles/VoronoiMap.h"

#include "engine/render/Numeric.h"

namespace voronoi {

namespace {

constexpr int buckets = 4;

} // namespace

std::vector<Seed> randomSeeds(int side, int count, const RandomSource& random) {
    std::vector<Seed> seeds(static_cast<std::size_t>(count));
    for (Seed& seed : seeds) {
        seed.x = random() % side;
        seed.y = random() % side;
    }
    return seeds;
}

// One correction is enough because both positions lie in 0 to side - 1: at side 64, from 60 to 4
// is -56, which becomes 8. A distance of exactly half the side keeps its sign.
int wrappedOffset(int from, int to, int side) {
    int d = to - from;
    if (d > side / 2) d -= side;
    if (d < -side / 2) d += side;
    return d;
}

std::vector<int> nearestSeeds(int side, const std::vector<Seed>& seeds) {
    std::vector<std::vector<int>> table(buckets * buckets);
    // The x bucket selects the group of four and the y bucket the place in it: at side 64 a seed
    // at (40, 20) falls into 2 * 4 + 1 = 9.
    for (std::size_t k = 0; k < seeds.size(); ++k)
        table[static_cast<std::size_t>(buckets * seeds[k].x / side * buckets + buckets * seeds[k].y / side)].push_back(
            static_cast<int>(k));
    std::vector<int> nearest(static_cast<std::size_t>(side * side), -1);
    for (int i = 0; i < side; ++i) {
        const int b = buckets * i / side;
        for (int j = 0; j < side; ++j) {
            int best = -1;
            long bestDistance = 1000000000;
            // Five values modulo four reach every bucket, one of them twice; the modulo is the
            // positive one, since b − 2 is negative in the first two columns of buckets.
            for (int p = b - 2; p <= b + 2; ++p)
                for (int q = b - 2; q <= b + 2; ++q)
                    for (int k : table[static_cast<std::size_t>(positiveModulo(p, buckets) * buckets +
                                                                positiveModulo(q, buckets))]) {
                        const long dx = wrappedOffset(i, seeds[static_cast<std::size_t>(k)].x, side);
                        const long dy = wrappedOffset(j, seeds[static_cast<std::size_t>(k)].y, side);
                        const long d = dx * dx + dy * dy;
                        if (d < bestDistance) {
                            bestDistance = d;
                            best = k;
                        }
                    }
            nearest[static_cast<std::size_t>(j * side + i)] = best;
        }
    }
    return nearest;
}

TileMap buildMap(int side, bool glass, const std::vector<Seed>& seeds) {
    TileMap map(side, {0, 0, 0, 0});
    const std::vector<int> nearest = nearestSeeds(side, seeds);
    const int sign = glass ? -1 : 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const int k = nearest[static_cast<std::size_t>(j * side + i)];
            // Without seeds every entry is -1 and the map keeps its initial zero texels.
            if (k < 0) continue;
            const Seed& s = seeds[static_cast<std::size_t>(k)];
            const int dx = sign * wrappedOffset(i, s.x, side), dy = sign * wrappedOffset(j, s.y, side);
            // At side 64 an offset of 16 stores 128 + 31 = 159, or 97 for the glass. Wrapped
            // offsets reach half the side at most, so the values stay within 63 of 128.
            map.set(i, j, tileTexel(128 + dx * 127 / side, 128 + dy * 127 / side));
        }
    return map;
}

} // namespace voronoi
