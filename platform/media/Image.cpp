/*
 * Holds the size, orientation and row-order arithmetic for pictures. The reported size comes from
 * the coded size, not from the pixels: a 4000 x 3000 JPEG decoded at 1000 x 750 with orientation
 * Right reports 3000 x 4000.
 */
#include "platform/media/Image.h"

#include <algorithm>

namespace platform {

bool orientationSwapsAxes(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::Right:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

std::vector<std::uint8_t> rowsReversed(const std::vector<std::uint8_t>& pixels, std::size_t rowBytes)
{
    // Guards the division below.
    if (rowBytes == 0)
        return {};
    const std::size_t rows = pixels.size() / rowBytes;
    std::vector<std::uint8_t> reversed(rows * rowBytes);
    // With three rows, row 0 lands at 2, row 1 stays and row 2 lands at 0.
    for (std::size_t row = 0; row < rows; ++row)
        std::copy_n(pixels.data() + row * rowBytes, rowBytes, reversed.data() + (rows - 1 - row) * rowBytes);
    return reversed;
}

Image Image::blank(int width, int height)
{
    Image image;
    // A negative size counts as 0, which keeps byteCount from wrapping round and leaves the pixels
    // empty.
    image.width = image.codedWidth = width > 0 ? width : 0;
    image.height = image.codedHeight = height > 0 ? height : 0;
    image.pixels.assign(image.byteCount(), 0);
    return image;
}

int Image::uprightWidth() const
{
    return orientationSwapsAxes(orientation) ? codedHeight : codedWidth;
}

int Image::uprightHeight() const
{
    return orientationSwapsAxes(orientation) ? codedWidth : codedHeight;
}

} // namespace platform
