#include "platform/media/av/VideoFrame.h"

#include <algorithm>

namespace platform {

namespace {
// swscale reads and writes whole vector blocks, so the end of a row whose width is no multiple of
// the block runs past it: into the next row, which is written after it, and past the last row.
constexpr std::size_t kConverterSlack = 256; // well over the widest block
} // namespace

VideoFrame::VideoFrame(int width, int height, Format format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format), bytesPerRow_(width_ * 4),
      pixels_(std::size_t(bytesPerRow_) * std::size_t(height_) + kConverterSlack) {}

} // namespace platform
