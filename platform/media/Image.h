#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// How the stored pixels must be turned to stand upright; the values are EXIF's.
enum class ImageOrientation : std::uint8_t {
    Up = 1,
    UpMirrored = 2,
    Down = 3,
    DownMirrored = 4,
    LeftMirrored = 5,
    Right = 6,
    RightMirrored = 7,
    Left = 8,
};

// True for the four orientations whose upright picture has width and height exchanged.
bool orientationSwapsAxes(ImageOrientation orientation);

// The same rows of `rowBytes` bytes each in the opposite order: pictures stored top row first
// become GL texture data, whose first row is the bottom one. A last partial row is dropped.
std::vector<std::uint8_t> rowsReversed(const std::vector<std::uint8_t>& pixels, std::size_t rowBytes);

// A decoded picture: 8-bit RGBA, straight (not premultiplied) alpha, rows top first, tightly packed.
//
// A large JPEG may have been decoded at a reduced scale; codedWidth and codedHeight are then the
// size stored in the file, which is the size the picture reports (see uprightWidth). The pixels
// are always width x height.
struct Image {
    int width = 0;
    int height = 0;
    int codedWidth = 0;
    int codedHeight = 0;
    ImageOrientation orientation = ImageOrientation::Up;
    std::vector<std::uint8_t> pixels;

    // A picture of the given size with zeroed pixels, coded at that size, upright.
    static Image blank(int width, int height);

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::size_t byteCount() const { return static_cast<std::size_t>(width) * height * 4; }
    std::uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const
    {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }

    // The size the picture reports: the coded size, exchanged for the quarter-turn orientations.
    int uprightWidth() const;
    int uprightHeight() const;
};

} // namespace platform
