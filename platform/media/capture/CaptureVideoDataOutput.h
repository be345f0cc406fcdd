#pragma once

#include "platform/media/capture/CaptureDataOutput.h"
#include "platform/media/capture/PixelBuffer.h"

#include <vector>

namespace platform {

// Camera frames for a delegate. Late frames are discarded unless told otherwise; the default
// format is video-range NV12.
class CaptureVideoDataOutput : public CaptureDataOutput {
public:
    MediaType mediaType() const override { return MediaType::Video; }

    bool alwaysDiscardsLateVideoFrames() const { return discardLate_; }
    void setAlwaysDiscardsLateVideoFrames(bool discard) { discardLate_ = discard; }

    // Takes effect when the session next (re)starts its camera stream.
    PixelFormat pixelFormat() const { return format_; }
    void setPixelFormat(PixelFormat format) { format_ = format; }
    static std::vector<PixelFormat> availablePixelFormats();

protected:
    bool discardsLateBuffers() const override { return discardLate_; }

private:
    std::atomic<bool> discardLate_{true};
    std::atomic<PixelFormat> format_{PixelFormat::NV12VideoRange};
};

} // namespace platform
