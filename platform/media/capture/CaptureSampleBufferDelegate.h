#pragma once

#include <memory>

namespace platform {

class CaptureConnection;
class CaptureOutput;
class SampleBuffer;

// Receives the frames of a video data output or the sound of an audio data output, on the queue
// the output was given.
class CaptureSampleBufferDelegate {
public:
    virtual ~CaptureSampleBufferDelegate() = default;
    virtual void captureOutput(CaptureOutput& output, std::shared_ptr<SampleBuffer> sampleBuffer,
                               const std::shared_ptr<CaptureConnection>& connection) = 0;
};

} // namespace platform
