/*
 * Repacks a packed 4:2:2 frame into separate luma and chroma planes, two source rows at a time.
 * Sizes are checked once up front, and samples then go through lookup tables chosen by the
 * destination's range, so the loop itself has no failure path.
 */
#include "platform/media/capture/YUYVToNV12.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/VideoRange.h"

namespace platform {

bool convertYUYVToNV12(const std::uint8_t* source, std::size_t sourceSize, std::size_t sourceBytesPerRow,
                       int width, int height, PixelBuffer& destination)
{
    // The last row needs only its pixels, not its padding: 4x2 with 10-byte rows takes 10 + 8 = 18
    // bytes. Width must be even because two pixels share one Cb and Cr; height may be odd.
    if (!source || width <= 0 || height <= 0 || width % 2 != 0 || !destination.isPlanar() ||
        destination.width() != width || destination.height() != height ||
        sourceBytesPerRow < std::size_t(width) * 2 ||
        sourceSize < sourceBytesPerRow * std::size_t(height - 1) + std::size_t(width) * 2)
        return false;

    const VideoRange& range = destination.isFullRange() ? VideoRange::videoToFull() : VideoRange::identity();
    std::uint8_t* luma = destination.baseAddress(0);
    std::uint8_t* chroma = destination.baseAddress(1);
    const std::size_t lumaStride = destination.bytesPerRow(0), chromaStride = destination.bytesPerRow(1);

    for (int y = 0; y < height; y += 2) {
        const std::uint8_t* top = source + std::size_t(y) * sourceBytesPerRow;
        // An odd last row pairs with itself.
        const std::uint8_t* bottom = y + 1 < height ? top + sourceBytesPerRow : top;
        std::uint8_t* lumaTop = luma + std::size_t(y) * lumaStride;
        std::uint8_t* lumaBottom = y + 1 < height ? lumaTop + lumaStride : nullptr;
        std::uint8_t* chromaRow = chroma + std::size_t(y / 2) * chromaStride;
        for (int x = 0; x < width; x += 2) {
            const std::uint8_t* t = top + 2 * x;
            const std::uint8_t* b = bottom + 2 * x;
            lumaTop[x] = range.luma[t[0]];
            lumaTop[x + 1] = range.luma[t[2]];
            if (lumaBottom) {
                lumaBottom[x] = range.luma[b[0]];
                lumaBottom[x + 1] = range.luma[b[2]];
            }
            // Adding 1 rounds halves up: 100 and 101 give 202 / 2 = 101. The sum is an int, so 255
            // + 255 cannot wrap.
            chromaRow[x] = range.chroma[(t[1] + b[1] + 1) / 2];
            chromaRow[x + 1] = range.chroma[(t[3] + b[3] + 1) / 2];
        }
    }
    return true;
}

} // namespace platform
