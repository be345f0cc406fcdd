/*
 * Computes one-row colour ramps from x / width, which stays below 1, so the first colour isn't
 * repeated at the end and the texture wraps without a doubled texel.
 */
#include "Gradients.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gradients {

namespace {

struct Rgb {
    double r, g, b;
};

// Evenly spaced colour stops around a cycle, blended smoothly.
art::Raster cyclicRamp(int width, const std::vector<Rgb>& stops)
{
    art::Raster out(width, 1);
    const int n = static_cast<int>(stops.size());
    for (int x = 0; x < width; ++x) {
        const double t = static_cast<double>(x) / width * n;
        // Picks the stop to the left. With three stops and width 300, x = 250 gives t = 2.5:
        // halfway from stop 2 back to stop 0.
        const int i = static_cast<int>(std::floor(t)) % n;
        const double f = t - std::floor(t);
        // The blend has zero slope at both ends, so no crease shows at a stop.
        const double s = f * f * (3 - 2 * f);
        const Rgb& a = stops[i];
        const Rgb& b = stops[(i + 1) % n];
        out.set(x, 0, a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s);
    }
    return out;
}

} // namespace

art::Raster hueWheel(int width)
{
    art::Raster out(width, 1);
    for (int x = 0; x < width; ++x) {
        const double h = 6.0 * x / width;
        auto channel = [&](double offset) {
            const double d = std::fmod(h + offset, 6.0);
            // A channel is full within 1 of d = 0 or 6 and zero from 2 to 4; the offsets shift
            // this wave for green and blue.
            return std::clamp(std::fabs(d - 3.0) - 1.0, 0.0, 1.0);
        };
        out.set(x, 0, channel(0), channel(4), channel(2));
    }
    return out;
}

art::Raster redGreenBlue(int width) { return cyclicRamp(width, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}); }

art::Raster redWhiteBlue(int width)
{
    // White appears twice so that blue also returns to red through white, not through purple.
    return cyclicRamp(width, {{0.85, 0.08, 0.12}, {1, 1, 1}, {0.1, 0.2, 0.75}, {1, 1, 1}});
}

} // namespace gradients
