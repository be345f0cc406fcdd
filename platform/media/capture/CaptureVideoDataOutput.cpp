/*
 * Lists the pixel formats offered for camera frames, the default one first.
 */
#include "platform/media/capture/CaptureVideoDataOutput.h"

namespace platform {

std::vector<PixelFormat> CaptureVideoDataOutput::availablePixelFormats()
{
    return {PixelFormat::NV12VideoRange, PixelFormat::NV12FullRange, PixelFormat::BGRA};
}

} // namespace platform
