#pragma once

#include "platform/media/capture/CaptureDeviceStream.h"
#include "platform/media/capture/CapturePreset.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class CaptureDevice;
class CaptureDeviceInput;
class CaptureOutput;
class SampleBuffer;

// Joins at most one camera input and one microphone input to outputs.
//
// startRunning() returns at once; the session posts CaptureSessionDidStartRunningNotification when
// the camera's stream has started (after the camera's warm-up), and is running from then until
// stopRunning() or a runtime error (CaptureSessionRuntimeErrorNotification, then
// ...DidStopRunningNotification). Changes made between beginConfiguration() and
// commitConfiguration() reach a running stream together at the commit; outside a transaction
// each change applies at once. A running camera stream restarts only when its device, size or
// pixel format changes.
//
// Deliveries run on the backend's thread into the outputs, which hand them to their queues. A
// delegate that runs without a queue must not stop or reconfigure the session.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static std::shared_ptr<CaptureSession> create();
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    CapturePreset sessionPreset() const;
    // True when every camera input lists the preset's size (or there is no camera input).
    bool canSetSessionPreset(CapturePreset preset) const;
    // An unsupported preset streams at the camera's nearest listed size (CaptureDevice::frameSize).
    void setSessionPreset(CapturePreset preset);

    void beginConfiguration();
    void commitConfiguration();

    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
    bool addInput(std::shared_ptr<CaptureDeviceInput> input);
    void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const;
    bool hasInput(MediaType type) const;

    bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
    bool addOutput(std::shared_ptr<CaptureOutput> output);
    void removeOutput(const std::shared_ptr<CaptureOutput>& output);
    std::vector<std::shared_ptr<CaptureOutput>> outputs() const;

    void startRunning();
    void stopRunning();
    bool isRunning() const;
    bool isInterrupted() const;
    std::optional<CaptureError> lastRuntimeError() const;

    // The size the camera streams at for the current preset and input (zero without a camera).
    PixelSize videoFrameSize() const;
    // For the still output: one full-size picture from the running camera stream.
    void captureStill(PixelFormat format, StillCompletion completion);

private:
    struct Tag {};
    struct ActiveStream;
    class StreamSink;
    friend class StreamSink;

public:
    explicit CaptureSession(Tag);

private:
    void applyLocked();
    std::shared_ptr<CaptureDevice> deviceLocked(MediaType type) const;
    std::optional<CaptureStreamRequest> wantedStreamLocked(MediaType type) const;
    std::unique_ptr<ActiveStream>& slotLocked(MediaType type);
    const std::unique_ptr<ActiveStream>& slotLocked(MediaType type) const;
    bool isCurrentLocked(MediaType type, std::uint64_t id) const;

    void streamStarted(MediaType type, std::uint64_t id);
    void streamDelivered(MediaType type, std::uint64_t id, std::shared_ptr<SampleBuffer> buffer);
    void streamFailed(MediaType type, std::uint64_t id, const CaptureError& error);
    void streamInterrupted(MediaType type, std::uint64_t id, bool interrupted);
    void post(const char* name);

    // Serialises whatever starts, stops or reconfigures streams; never taken by deliveries.
    mutable std::mutex applyMutex_;
    // Guards the fields below; held only briefly, never across a stream's start or stop.
    mutable std::mutex mutex_;
    CapturePreset preset_ = CapturePreset::High;
    int configurationDepth_ = 0;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<CaptureOutput>> outputs_;
    bool wantsRunning_ = false;
    bool running_ = false;
    bool interrupted_ = false;
    std::optional<CaptureError> lastError_;
    std::unique_ptr<ActiveStream> video_, audio_;
    // Streams that failed; stopped and freed by the next apply, never from their own callback.
    std::vector<std::unique_ptr<ActiveStream>> failed_;
    std::uint64_t nextStreamId_ = 1;
};

} // namespace platform
