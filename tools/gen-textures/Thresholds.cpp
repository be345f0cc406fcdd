#include "Thresholds.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace thresholds {

namespace {

// The dither takes 0.004 off every threshold, so one below 2 would let pure black through as white.
constexpr long lowestThreshold = 2;

// Turns a darkness order into evenly spread thresholds: the pixel with the highest key turns black
// first. byte = round(255 (rank + 0.5) / n), at least lowestThreshold, ties broken by position so
// the result is stable.
art::GreyRaster rankMap(int size, const std::vector<double>& blackFirstKey)
{
    const int n = size * size;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return blackFirstKey[a] < blackFirstKey[b]; });
    art::GreyRaster out(size, size);
    for (int rank = 0; rank < n; ++rank)
        out.pixels[order[rank]] =
            static_cast<std::uint8_t>(std::max(lowestThreshold, std::lround(255.0 * (rank + 0.5) / n)));
    return out;
}

int bayerIndex(int x, int y, int size)
{
    if (size == 1) return 0;
    const int half = size / 2;
    static const int quadrant[2][2] = {{0, 2}, {3, 1}};
    return 4 * bayerIndex(x % half, y % half, half) + quadrant[y / half][x / half];
}

} // namespace

art::GreyRaster bayer8()
{
    art::GreyRaster out(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            out.at(x, y) = static_cast<std::uint8_t>(std::lround(255.0 * (bayerIndex(x, y, 8) + 0.5) / 64));
    return out;
}

art::GreyRaster woodcut16()
{
    std::vector<double> key(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Lines along x + y = const (period 8 across), bent by one wave per tile.
            const double wave = 1.2 * std::sin(2 * M_PI * (x - y) / 16.0);
            const double u = std::fmod(x + y + 0.5 + wave + 64.0, 8.0) / 8.0;
            key[y * 16 + x] = -std::fabs(u - 0.5) + 1e-3 * std::sin(x * 1.7 + y * 0.3);
        }
    return rankMap(16, key);
}

art::GreyRaster diamond16()
{
    std::vector<double> key(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
            const double d = std::fabs(dx) + std::fabs(dy);
            key[y * 16 + x] = -(d + 1e-3 * std::atan2(dy, dx));
        }
    return rankMap(16, key);
}

art::GreyRaster roundDot8()
{
    std::vector<double> key(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const double dx = x + 0.5 - 4, dy = y + 0.5 - 4;
            key[y * 8 + x] = -(std::hypot(dx, dy) + 1e-3 * std::atan2(dy, dx));
        }
    return rankMap(8, key);
}

art::GreyRaster crosshatch16()
{
    // Each hatch direction owns one band of the threshold range: pixels on a 45° line turn black
    // first, then those on -45° lines, then horizontal, then vertical, then the rest.
    std::vector<double> key(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double k = 0;
            if ((x + y) % 8 == 0) k = 4;
            else if (((x - y) % 8 + 8) % 8 == 4) k = 3;
            else if (y % 8 == 2) k = 2;
            else if (x % 8 == 6) k = 1;
            key[y * 16 + x] = k + 0.001 * ((x * 7 + y * 13) % 16);
        }
    return rankMap(16, key);
}

} // namespace thresholds
