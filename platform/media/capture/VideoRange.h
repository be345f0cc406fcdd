#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Lookup tables that move 8-bit YCbCr samples between full range (0-255) and video range
// (luma 16-235, chroma 16-240), rounded to nearest.
struct VideoRange {
    std::array<std::uint8_t, 256> luma;
    std::array<std::uint8_t, 256> chroma;

    static const VideoRange& identity();
    static const VideoRange& fullToVideo();
    static const VideoRange& videoToFull();
};

} // namespace platform
