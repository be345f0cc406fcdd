#pragma once

#include "platform/media/capture/CaptureOutput.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {

class CaptureSampleBufferDelegate;
class SampleBuffer;
class SerialQueue;

// An output that hands every delivery to a delegate on a queue. When it discards late buffers, a
// buffer that arrives while the previous one is still queued or being handled is dropped, so a
// slow receiver always gets the newest buffer instead of a growing backlog.
class CaptureDataOutput : public CaptureOutput {
public:
    // Without a queue the delegate runs on the producing thread. The delegate is not kept alive.
    void setSampleBufferDelegate(std::weak_ptr<CaptureSampleBufferDelegate> delegate,
                                 std::shared_ptr<SerialQueue> queue);
    std::shared_ptr<SerialQueue> sampleBufferCallbackQueue() const;

    // Called by the session with each buffer of this output's media type.
    void deliver(std::shared_ptr<SampleBuffer> buffer);

    std::uint64_t deliveredCount() const { return delivered_; }
    std::uint64_t droppedCount() const { return dropped_; }

protected:
    virtual bool discardsLateBuffers() const = 0;

private:
    void handOver(const std::shared_ptr<SampleBuffer>& buffer);

    mutable std::mutex delegateMutex_;
    std::weak_ptr<CaptureSampleBufferDelegate> delegate_;
    std::shared_ptr<SerialQueue> queue_;
    std::atomic<bool> inFlight_{false};
    std::atomic<std::uint64_t> delivered_{0}, dropped_{0};
};

} // namespace platform
