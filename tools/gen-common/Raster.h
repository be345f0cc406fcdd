#pragma once

#include <cstdint>
#include <vector>

namespace art {

// 8-bit RGBA with straight (not premultiplied) alpha, rows top first.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Raster() = default;
    Raster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const
    {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    void set(int x, int y, double r, double g, double b, double a = 1.0);
};

// One 8-bit channel, rows top first.
struct GreyRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    GreyRaster() = default;
    GreyRaster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, double v);
};

std::uint8_t toByte(double v);

// The alpha channel as a grey picture.
GreyRaster alphaOf(const Raster& image);
// The picture scaled with a box filter where it shrinks and bilinear where it grows.
Raster resized(const Raster& image, int width, int height);
GreyRaster resized(const GreyRaster& image, int width, int height);
// Fills the colour of transparent pixels from the nearest opaque colour, coarse to fine, so that
// linear filtering of straight alpha shows no dark or light halo at the edge.
void bleedColour(Raster& image);
// The picture drawn over an opaque colour.
Raster flattened(const Raster& image, double r, double g, double b);

} // namespace art
