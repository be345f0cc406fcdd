#pragma once
// The EXIF orientation tag of a JPEG file, through libexif.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

// Up when the file carries no EXIF block or no valid orientation.
ImageOrientation readExifOrientation(std::span<const std::uint8_t> jpegBytes);
// The body of an APP1 marker (starting "Exif\0\0") that holds only the orientation tag.
std::vector<std::uint8_t> makeExifOrientationBlock(ImageOrientation orientation);

} // namespace platform
