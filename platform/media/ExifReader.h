#pragma once

#include <cstdint>
#include <span>

#include "platform/media/ImageProperties.h"

namespace platform {

// The properties that a JPEG's EXIF block holds for the tags of the shared table; the IFD0
// orientation also as the picture's own "Orientation". Empty without a readable EXIF block.
ImageProperties readImageProperties(std::span<const std::uint8_t> jpegBytes);

} // namespace platform
