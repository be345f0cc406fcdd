#pragma once

#include "platform/media/capture/CaptureDeviceStream.h"
#include "platform/media/capture/CaptureOutput.h"

#include <atomic>
#include <optional>
#include <memory>
#include <vector>

namespace platform {

class SerialQueue;

// Full-size pictures from the session's camera, taken while the session runs.
class CaptureStillImageOutput : public CaptureOutput {
public:
    MediaType mediaType() const override { return MediaType::Video; }

    // The formats the session's camera offers for stills (video-range NV12 and BGRA without one).
    std::vector<PixelFormat> availableImageDataPixelFormats() const;
    PixelFormat outputPixelFormat() const { return format_; }
    void setOutputPixelFormat(PixelFormat format) { format_ = format; }

    // The completion runs on completionQueue() with the picture, or with nullptr and an error when
    // the connection is not this output's, the session is not running, or the camera failed.
    void captureStillImageAsynchronously(const std::shared_ptr<CaptureConnection>& connection,
                                         StillCompletion completion);
    bool isCapturingStillImage() const { return pending_ > 0; }

    // The queue every still completion runs on (a thread of its own, with no run loop).
    static std::shared_ptr<SerialQueue> completionQueue();

private:
    std::atomic<PixelFormat> format_{PixelFormat::NV12VideoRange};
    std::atomic<int> pending_{0};
};

} // namespace platform
