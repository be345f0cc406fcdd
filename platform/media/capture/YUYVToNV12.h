#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class PixelBuffer;

// Repacks a YUYV 4:2:2 frame (Y0 Cb Y1 Cr per pixel pair, video range, as webcams send it) into an
// NV12 buffer of the same size; each chroma sample is the mean of the two rows it covers. A
// full-range destination gets its samples stretched to 0-255. Answers false when the source is
// too short for its size or the destination is not NV12 of that size.
bool convertYUYVToNV12(const std::uint8_t* source, std::size_t sourceSize, std::size_t sourceBytesPerRow,
                       int width, int height, PixelBuffer& destination);

} // namespace platform
