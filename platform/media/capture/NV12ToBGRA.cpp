/*
 * Turns a two-plane YCbCr picture into four-byte pixels in one pass, row by row. The coefficients
 * are picked once from the source's matrix and range, and then each 2x2 block of pixels shares one
 * CbCr pair, without interpolation. Neither buffer is locked here, so holding the pixels still is
 * up to the caller.
 */
#include "platform/media/capture/NV12ToBGRA.h"

#include "platform/media/capture/PixelBuffer.h"

#include <algorithm>

namespace platform {

bool convertNV12ToBGRA(const PixelBuffer& source, PixelBuffer& destination)
{
    if (!source.isPlanar() || destination.isPlanar() || source.width() != destination.width() ||
        source.height() != destination.height())
        return false;
    const bool bt709 = source.ycbcrMatrix() == YCbCrMatrix::ITU_R_709;
    const bool full = source.isFullRange();
    // Coefficients scaled by 1024 for integer arithmetic.
    const int yScale = full ? 1024 : 1192;
    const int crToR = bt709 ? (full ? 1613 : 1836) : (full ? 1436 : 1634);
    const int cbToG = bt709 ? (full ? 192 : 218) : (full ? 352 : 401);
    const int crToG = bt709 ? (full ? 479 : 546) : (full ? 731 : 833);
    const int cbToB = bt709 ? (full ? 1900 : 2163) : (full ? 1815 : 2066);
    const int yOffset = full ? 0 : 16;
    // Adding 512 rounds to the nearest value before the shift takes the scale off, and the clamp
    // catches sums outside a byte. Video-range white, 235, gives 219 * 1192 = 261048, which comes
    // out as 255.
    auto clamp8 = [](int v) { return std::uint8_t(std::clamp((v + 512) >> 10, 0, 255)); };
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* luma = source.baseAddress(0) + y * source.bytesPerRow(0);
        const std::uint8_t* chroma = source.baseAddress(1) + (y / 2) * source.bytesPerRow(1);
        std::uint8_t* out = destination.baseAddress(0) + y * destination.bytesPerRow(0);
        for (int x = 0; x < source.width(); ++x) {
            const int l = (luma[x] - yOffset) * yScale;
            const int cb = chroma[(x / 2) * 2] - 128, cr = chroma[(x / 2) * 2 + 1] - 128;
            out[4 * x] = clamp8(l + cbToB * cb);
            out[4 * x + 1] = clamp8(l - cbToG * cb - crToG * cr);
            out[4 * x + 2] = clamp8(l + crToR * cr);
            out[4 * x + 3] = 255;
        }
    }
    return true;
}

} // namespace platform
