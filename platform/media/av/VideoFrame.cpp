#include "platform/media/av/VideoFrame.h"

#include <algorithm>

namespace platform {

VideoFrame::VideoFrame(int width, int height, Format format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format), bytesPerRow_(width_ * 4),
      pixels_(std::size_t(bytesPerRow_) * std::size_t(height_)) {}

} // namespace platform
