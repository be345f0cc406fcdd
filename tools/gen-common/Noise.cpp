/*
 * Turns a seed into repeatable numbers and seamless patterns. The sequential generator changes its
 * state on every draw, so the order of calls matters. The lattice noise only reads its seed, so
 * rows may be computed in any order. Its patterns wrap cell indices before hashing them, which
 * makes opposite edges meet.
 */
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace art {

std::uint64_t Rng::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the result cannot round up to 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

// With e0 above e1 the ramp falls: for 0.6 and 0.4, x = 0.4 gives 1. The edges must differ.
double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double PeriodicNoise::hash(int x, int y, int salt) const
{
    std::uint32_t h = seed_ * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u ^ static_cast<std::uint32_t>(salt) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / 16777216.0;
}

double PeriodicNoise::value(double x, double y, int periodX, int periodY) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    // With period 4, x = -0.25 falls in cell -1, which wraps to 3, and its right neighbour to 0.
    const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    const int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    // Ties the hash to the periods, so the octaves of fractal draw different lattice values.
    const int salt = periodX * 4099 + periodY;
    return mix(mix(hash(x0, y0, salt), hash(x1, y0, salt), tx), mix(hash(x0, y1, salt), hash(x1, y1, salt), tx), ty);
}

double PeriodicNoise::fractal(double x, double y, int basePeriod, int octaves, double gain) const
{
    double sum = 0.0, weight = 1.0, total = 0.0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * value(x * period, y * period, period);
        total += weight;
        weight *= gain;
        period *= 2;
    }
    return sum / total;
}

double PeriodicNoise::cellular(double x, double y, int period) const
{
    const double px = x * period, py = y * period;
    const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py));
    double best = 1e9;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            const int hx = wrap(gx, period), hy = wrap(gy, period);
            // The offset comes from the wrapped cell but is added to the unwrapped one, keeping
            // points across the seam beside the sample.
            const double jx = gx + hash(hx, hy, 101), jy = gy + hash(hx, hy, 202);
            best = std::min(best, std::hypot(px - jx, py - jy));
        }
    return best;
}

} // namespace art

namespace art {

double PeriodicNoise::cellBorder(double x, double y, int period) const
{
    const double px = x * period, py = y * period;
    const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py));
    double first = 1e9, second = 1e9;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            const int hx = wrap(gx, period), hy = wrap(gy, period);
            const double d = std::hypot(px - (gx + hash(hx, hy, 101)), py - (gy + hash(hx, hy, 202)));
            // The old nearest must move to second before it is overwritten.
            if (d < first) second = first, first = d;
            else if (d < second) second = d;
        }
    return second - first;
}

} // namespace art
