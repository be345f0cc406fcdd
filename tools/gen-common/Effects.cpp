/*
 * Softens a grey channel with repeated box averages and lays a picture over a black halo made that
 * way. withSoftOutline blurs the picture's alpha through blurred, which alternates horizontal and
 * vertical boxPass calls on one buffer of doubles, so rounding to bytes happens once, at the end.
 */
#include "Effects.h"

#include <algorithm>
#include <vector>

namespace art {

namespace {

// Averages 2 * radius + 1 samples with a running sum, so the cost per pixel does not grow with
// radius. Samples past an end repeat the end value: 0, 0, 9 with radius 1 becomes 0, 3, 6.
void boxPass(std::vector<double>& v, int w, int h, int radius, bool horizontal)
{
    std::vector<double> out(v.size());
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto idx = [&](int i) { return horizontal ? line * w + i : i * w + line; };
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += v[idx(std::clamp(i, 0, n - 1))];
        for (int i = 0; i < n; ++i) {
            out[idx(i)] = sum / (2 * radius + 1);
            sum += v[idx(std::clamp(i + radius + 1, 0, n - 1))] - v[idx(std::clamp(i - radius, 0, n - 1))];
        }
    }
    v.swap(out);
}

} // namespace

GreyRaster blurred(const GreyRaster& image, int radius)
{
    std::vector<double> v(image.pixels.begin(), image.pixels.end());
    // Three passes reach 3 * r pixels: radius 8 gives r = 4 and a reach of 12.
    const int r = std::max(1, radius / 2);
    for (int k = 0; k < 3; ++k) {
        boxPass(v, image.width, image.height, r, true);
        boxPass(v, image.width, image.height, r, false);
    }
    GreyRaster out(image.width, image.height);
    for (std::size_t i = 0; i < v.size(); ++i) out.pixels[i] = static_cast<std::uint8_t>(std::clamp(v[i] + 0.5, 0.0, 255.0));
    return out;
}

Raster withSoftOutline(const Raster& image, int radius, double strength, double spread)
{
    const GreyRaster halo = blurred(alphaOf(image), radius);
    Raster out(image.width, image.height);
    for (int i = 0; i < image.width * image.height; ++i) {
        const double a = image.pixels[i * 4 + 3] / 255.0;
        // spread acts before the cap and strength after it, so a large spread widens the solid
        // part of the halo without exceeding strength.
        const double h = std::min(1.0, halo.pixels[i] / 255.0 * spread) * strength;
        // Picture over halo: a = 0.5 and h = 0.5 give 0.75, and white then becomes 0.5 / 0.75 =
        // 0.67.
        const double outA = a + h * (1 - a);
        for (int c = 0; c < 3; ++c) {
            const double colour = image.pixels[i * 4 + c] / 255.0 * a;  // halo is black
            out.pixels[i * 4 + c] = outA > 0 ? toByte(colour / outA) : 0;
        }
        out.pixels[i * 4 + 3] = toByte(outA);
    }
    return out;
}

} // namespace art
