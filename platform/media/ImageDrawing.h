#pragma once
// Drawing a decoded picture into a new pixel buffer of any size: what a bitmap context does for
// uploads. The picture fills the whole buffer; rows top first.

#include <cstdint>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

enum class BitmapLayout {
    Grey8,              // 1 byte a pixel, the picture's brightness over black
    Rgba8Premultiplied, // 4 bytes a pixel, R G B A, colour multiplied by alpha
};

enum class Interpolation {
    Smooth, // bilinear when enlarging, the mean of the covered pixels when shrinking
    None,   // nearest pixel
};

struct DrawOptions {
    // Turns the picture upright by its orientation; off, the stored pixels are drawn as they are.
    bool applyOrientation = true;
    Interpolation interpolation = Interpolation::Smooth;
};

// Width and height below 1 give an empty buffer.
std::vector<std::uint8_t> drawImage(const Image& image, int width, int height, BitmapLayout layout,
                                    const DrawOptions& options = {});

// The picture drawn at width x height (smoothly, upright) as a new Image, straight alpha again.
Image drawnImage(const Image& image, int width, int height);

} // namespace platform
