#pragma once
// Small pictures made in memory for codec and texture tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/media/Image.h"

namespace testpictures {

struct Rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline platform::Image make(int width, int height, const std::function<Rgba(int x, int y)>& colour)
{
    platform::Image image = platform::Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            std::uint8_t* p = image.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

// Red, green, blue and white quadrants: any turn or mirror moves a colour to another corner.
inline platform::Image quadrants(int width, int height)
{
    return make(width, height, [=](int x, int y) {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        if (!right && !bottom)
            return Rgba{255, 0, 0, 255};
        if (right && !bottom)
            return Rgba{0, 255, 0, 255};
        if (!right)
            return Rgba{0, 0, 255, 255};
        return Rgba{255, 255, 255, 255};
    });
}

inline Rgba at(const platform::Image& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    double delay = 0.1;
    int disposal = 0;         // giflib's DISPOSE_* values
    int transparentIndex = -1;
    std::vector<std::uint8_t> indices; // width x height into the palette
};

// A GIF89a of the given canvas, with a global palette of RGB triples (a power of two entries).
std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<std::uint8_t>& palette,
                                    const std::vector<GifFrame>& frames);

// A progressive JPEG of the picture (libjpeg's simple progression: ten scans for colour); quality 0 .. 1.
std::vector<std::uint8_t> encodeProgressiveJpeg(const platform::Image& image, float quality);

// A progressive JPEG with its last scan repeated: each copy is a few bytes that send the decoder
// over the whole picture again.
std::vector<std::uint8_t> withLastScanRepeated(const std::vector<std::uint8_t>& jpeg, int copies);

} // namespace testpictures
