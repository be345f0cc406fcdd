// The EXIF block of a JPEG from outside, read for its orientation, dates and camera.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/ExifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)platform::readImageProperties(std::span<const std::uint8_t>(data, size));
    return 0;
}
