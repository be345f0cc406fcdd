#pragma once

namespace platform {

class PixelBuffer;

// Converts an NV12 buffer (either range; BT.709 when it says so, else BT.601) into a BGRA buffer of
// the same size, for receivers that asked for four-byte frames. False when the sizes or formats
// do not fit.
bool convertNV12ToBGRA(const PixelBuffer& source, PixelBuffer& destination);

} // namespace platform
