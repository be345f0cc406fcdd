// A webcam's Motion-JPEG frame, converted into the negotiated size's NV12 buffer. The first byte
// picks the size and range the stream was opened with; the rest is the frame.
#include <cstddef>
#include <cstdint>

#include "platform/media/capture/MJPEGToNV12.h"
#include "platform/media/capture/PixelBuffer.h"

namespace {

struct StreamMode {
    platform::PixelFormat format;
    int width, height;
};

constexpr StreamMode modes[] = {
    {platform::PixelFormat::NV12VideoRange, 64, 48},
    {platform::PixelFormat::NV12FullRange, 64, 48},
    {platform::PixelFormat::NV12VideoRange, 320, 240},
    {platform::PixelFormat::NV12VideoRange, 33, 17},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const StreamMode& mode = modes[data[0] % std::size(modes)];
    auto pixels = platform::PixelBuffer::create(mode.format, mode.width, mode.height);
    if (pixels)
        (void)platform::convertMJPEGToNV12(data + 1, size - 1, *pixels);
    return 0;
}
