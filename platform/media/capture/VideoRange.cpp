/*
 * Builds three 256-entry tables for luma and chroma on first use and shares them afterwards, so
 * converting a sample is one lookup.
 */
#include "platform/media/capture/VideoRange.h"

#include <algorithm>

namespace platform {

namespace {
std::uint8_t scaled(int value, int fromLow, int fromHigh, int toLow, int toHigh)
{
    // Out-of-range input is clamped first, so video luma 5 counts as 16 and becomes 0. Adding half
    // the span rounds to nearest: full luma 128 gives 16 + (128 * 219 + 127) / 255 = 126.
    value = std::clamp(value, fromLow, fromHigh);
    const int fromSpan = fromHigh - fromLow, toSpan = toHigh - toLow;
    return std::uint8_t(toLow + ((value - fromLow) * toSpan + fromSpan / 2) / fromSpan);
}

VideoRange make(int lumaLow, int lumaHigh, int chromaLow, int chromaHigh, int toLumaLow, int toLumaHigh,
                int toChromaLow, int toChromaHigh)
{
    VideoRange range{};
    for (int v = 0; v < 256; ++v) {
        range.luma[v] = scaled(v, lumaLow, lumaHigh, toLumaLow, toLumaHigh);
        range.chroma[v] = scaled(v, chromaLow, chromaHigh, toChromaLow, toChromaHigh);
    }
    return range;
}
} // namespace

const VideoRange& VideoRange::identity()
{
    static const VideoRange range = make(0, 255, 0, 255, 0, 255, 0, 255);
    return range;
}

const VideoRange& VideoRange::fullToVideo()
{
    static const VideoRange range = make(0, 255, 0, 255, 16, 235, 16, 240);
    return range;
}

const VideoRange& VideoRange::videoToFull()
{
    static const VideoRange range = make(16, 235, 16, 240, 0, 255, 0, 255);
    return range;
}

} // namespace platform
