#pragma once

#include "platform/media/capture/CaptureError.h"
#include "platform/media/capture/CaptureTypes.h"
#include "platform/media/capture/PixelBuffer.h"

#include <functional>
#include <memory>

namespace platform {

class SampleBuffer;

// What a session asks of a device's stream.
struct CaptureStreamRequest {
    PixelSize frameSize;                             // video only
    PixelFormat pixelFormat = PixelFormat::NV12VideoRange;
    double frameRate = 30.0;
};

// Receives what a running stream produces, on whatever thread the backend produces it.
class CaptureStreamSink {
public:
    virtual ~CaptureStreamSink() = default;
    virtual void streamDidStart() = 0;
    virtual void streamDidDeliver(std::shared_ptr<SampleBuffer> buffer) = 0;
    virtual void streamDidFail(const CaptureError& error) = 0;
    virtual void streamWasInterrupted() = 0;
    virtual void streamInterruptionEnded() = 0;
};

using StillCompletion = std::function<void(std::shared_ptr<SampleBuffer>, const CaptureError*)>;

// The backend's side of a session: frames flow from start() until stop() or a failure.
class CaptureDeviceStream {
public:
    virtual ~CaptureDeviceStream() = default;
    // Asynchronous: the sink hears streamDidStart (or streamDidFail) later.
    virtual void start() = 0;
    // Synchronous: no delivery reaches the sink once it returns.
    virtual void stop() = 0;
    // One full-size picture; the completion runs on a backend thread, with a buffer or an error.
    virtual void captureStill(PixelFormat format, StillCompletion completion) = 0;
};

} // namespace platform
