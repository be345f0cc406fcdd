/*
 * Fills, scales and composites 8-bit pictures. The work is done in doubles from 0 to 1 and returns
 * to bytes through one rounding function. Both kinds of picture share one resampler, which weights
 * colour by alpha when shrinking RGBA. Colour bleeding builds a pyramid of ever smaller averages,
 * then walks back down it to fill in what transparency leaves open.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace art {

// Clamps before rounding, so overshoot saturates instead of wrapping round; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t toByte(double v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

void Raster::set(int x, int y, double r, double g, double b, double a)
{
    std::uint8_t* p = at(x, y);
    p[0] = toByte(r);
    p[1] = toByte(g);
    p[2] = toByte(b);
    p[3] = toByte(a);
}

void GreyRaster::set(int x, int y, double v) { at(x, y) = toByte(v); }

GreyRaster alphaOf(const Raster& image)
{
    GreyRaster out(image.width, image.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = image.pixels[i * 4 + 3];
    return out;
}

namespace {

// Samples channel c of an interleaved picture with `channels` channels; box filter on shrink.
template <typename Source>
std::vector<double> resample(const Source& src, int channels, int width, int height, bool weightByAlpha)
{
    std::vector<double> out(static_cast<std::size_t>(width) * height * channels, 0.0);
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    // Clamping the coordinates repeats the edge pixels, so the bilinear branch may ask for column
    // -1 or one past the last.
    auto value = [&](int x, int y, int c) {
        x = std::clamp(x, 0, src.width - 1);
        y = std::clamp(y, 0, src.height - 1);
        return src.pixels[(static_cast<std::size_t>(y) * src.width + x) * channels + c] / 255.0;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double acc[4] = {0, 0, 0, 0};
            double weight = 0.0;
            // One shrinking axis is enough to choose the box filter for both.
            if (sx > 1.0 || sy > 1.0) {
                // Shrinking 5 columns to 2 gives sx = 2.5, so the boxes cover columns 0 to 1 and 2
                // to 4. The max keeps at least one column in the box when this axis grows.
                const int x0 = static_cast<int>(std::floor(x * sx)), x1 = std::max(x0 + 1, static_cast<int>(std::floor((x + 1) * sx)));
                const int y0 = static_cast<int>(std::floor(y * sy)), y1 = std::max(y0 + 1, static_cast<int>(std::floor((y + 1) * sy)));
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        // Weighting by alpha stops the hidden colour of transparent pixels from
                        // tinting the result. The tiny addition keeps the sum above zero, so a
                        // fully transparent box gets a plain average of its colours.
                        const double w = weightByAlpha ? value(xx, yy, 3) + 1e-6 : 1.0;
                        for (int c = 0; c < channels; ++c)
                            acc[c] += (weightByAlpha && c < 3 ? w : 1.0) * value(xx, yy, c);
                        weight += w;
                    }
                // Alpha itself is divided by the pixel count, not by the alpha weights, which
                // would bias it towards opaque.
                const double count = static_cast<double>((x1 - x0) * (y1 - y0));
                for (int c = 0; c < channels; ++c)
                    acc[c] = (weightByAlpha && c < 3) ? acc[c] / weight : acc[c] / count;
            } else {
                // Lines up pixel centres. Growing 2 columns to 4, x = 1 gives fx = 0.25: three
                // quarters of column 0 and one quarter of column 1.
                const double fx = (x + 0.5) * sx - 0.5, fy = (y + 0.5) * sy - 0.5;
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                const double tx = fx - ix, ty = fy - iy;
                for (int c = 0; c < channels; ++c)
                    acc[c] = (value(ix, iy, c) * (1 - tx) + value(ix + 1, iy, c) * tx) * (1 - ty) +
                             (value(ix, iy + 1, c) * (1 - tx) + value(ix + 1, iy + 1, c) * tx) * ty;
            }
            for (int c = 0; c < channels; ++c)
                out[(static_cast<std::size_t>(y) * width + x) * channels + c] = acc[c];
        }
    }
    return out;
}

} // namespace

Raster resized(const Raster& image, int width, int height)
{
    const std::vector<double> v = resample(image, 4, width, height, true);
    Raster out(width, height);
    for (std::size_t i = 0; i < v.size(); ++i)
        out.pixels[i] = toByte(v[i]);
    return out;
}

GreyRaster resized(const GreyRaster& image, int width, int height)
{
    const std::vector<double> v = resample(image, 1, width, height, false);
    GreyRaster out(width, height);
    for (std::size_t i = 0; i < v.size(); ++i)
        out.pixels[i] = toByte(v[i]);
    return out;
}

void bleedColour(Raster& image)
{
    // Pull: a pyramid of alpha-weighted averages; push: every pixel that is not fully opaque
    // takes the coarser level's colour under its own, weighted by how transparent it is.
    struct Level {
        int w, h;
        std::vector<double> rgbw;  // premultiplied colour and weight
    };
    std::vector<Level> levels;
    Level base{image.width, image.height, std::vector<double>(static_cast<std::size_t>(image.width) * image.height * 4)};
    for (int i = 0; i < image.width * image.height; ++i) {
        const double a = image.pixels[i * 4 + 3] / 255.0;
        for (int c = 0; c < 3; ++c)
            base.rgbw[i * 4 + c] = image.pixels[i * 4 + c] / 255.0 * a;
        base.rgbw[i * 4 + 3] = a;
    }
    levels.push_back(std::move(base));
    while (levels.back().w > 1 || levels.back().h > 1) {
        const Level& f = levels.back();
        // Rounding up gives an odd last column or row a coarse cell of its own: 5 shrinks to 3, 2,
        // then 1.
        Level c{std::max(1, (f.w + 1) / 2), std::max(1, (f.h + 1) / 2), {}};
        c.rgbw.assign(static_cast<std::size_t>(c.w) * c.h * 4, 0.0);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                for (int k = 0; k < 4; ++k)
                    c.rgbw[((y / 2) * c.w + x / 2) * 4 + k] += f.rgbw[(y * f.w + x) * 4 + k];
        for (std::size_t i = 0; i < c.rgbw.size(); i += 4) {
            const double w = c.rgbw[i + 3];
            // Two opaque and two clear children sum to weight 2 and are divided down to their
            // average at weight 1. A sum below 1 is kept, so that coarser levels can supply the
            // rest.
            if (w > 1.0)
                for (int k = 0; k < 4; ++k) c.rgbw[i + k] /= w;
        }
        // push_back may reallocate the levels, so f must not be used after this.
        levels.push_back(std::move(c));
    }
    // Starts at the second-coarsest level, because each level reads the finished one above it.
    for (std::size_t l = levels.size() - 1; l-- > 0;) {
        Level& f = levels[l];
        const Level& c = levels[l + 1];
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                double* p = &f.rgbw[(y * f.w + x) * 4];
                const double* q = &c.rgbw[((y / 2) * c.w + x / 2) * 4];
                const double w = std::min(1.0, p[3]);
                // Finished levels have weight 1, so this matters only for the coarsest, whose
                // weight may be lower. Zero there means no pixel has any alpha, and the fill stays
                // black.
                const double qw = q[3] > 0 ? q[3] : 1.0;
                for (int k = 0; k < 3; ++k)
                    p[k] = p[k] + (1.0 - w) * q[k] / qw;
                p[3] = 1.0;
            }
    }
    const Level& top = levels[0];
    for (int i = 0; i < image.width * image.height; ++i) {
        // Opaque pixels keep their exact bytes, and alpha is not written for any pixel.
        if (image.pixels[i * 4 + 3] == 255) continue;
        for (int c = 0; c < 3; ++c)
            image.pixels[i * 4 + c] = toByte(top.rgbw[i * 4 + c]);
    }
}

Raster flattened(const Raster& image, double r, double g, double b)
{
    Raster out(image.width, image.height);
    const double bg[3] = {r, g, b};
    for (int i = 0; i < image.width * image.height; ++i) {
        const double a = image.pixels[i * 4 + 3] / 255.0;
        for (int c = 0; c < 3; ++c)
            out.pixels[i * 4 + c] = toByte(image.pixels[i * 4 + c] / 255.0 * a + bg[c] * (1 - a));
        out.pixels[i * 4 + 3] = 255;
    }
    return out;
}

} // namespace art
