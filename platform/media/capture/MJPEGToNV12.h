#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class PixelBuffer;

// Decodes one Motion-JPEG frame into an NV12 buffer of the frame's size. JPEG samples are full
// range, so a video-range destination gets them rescaled (luma to 16-235, chroma to 16-240); a
// full-range destination keeps them. Broken data, or a picture of another size than the
// destination, answers false and leaves the destination's contents undefined.
bool convertMJPEGToNV12(const std::uint8_t* data, std::size_t size, PixelBuffer& destination);

} // namespace platform
