/*
 * Passes buffers from the producing thread to a delegate, directly or through a queue. Delegate
 * and queue change together under one mutex, which is released before the delegate runs, so a
 * callback may replace either. The in-flight flag spans queueing and handling, and is what marks a
 * buffer as late.
 */
#include "platform/media/capture/CaptureDataOutput.h"

#include "platform/media/capture/CaptureSampleBufferDelegate.h"
#include "platform/runloop/SerialQueue.h"

namespace platform {

void CaptureDataOutput::setSampleBufferDelegate(std::weak_ptr<CaptureSampleBufferDelegate> delegate,
                                                std::shared_ptr<SerialQueue> queue)
{
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

std::shared_ptr<SerialQueue> CaptureDataOutput::sampleBufferCallbackQueue() const
{
    std::lock_guard lock(delegateMutex_);
    return queue_;
}

void CaptureDataOutput::deliver(std::shared_ptr<SampleBuffer> buffer)
{
    std::shared_ptr<SerialQueue> queue;
    {
        std::lock_guard lock(delegateMutex_);
        if (delegate_.expired())
            return;
        queue = queue_;
    }
    const bool dropLate = discardsLateBuffers();
    // exchange() tests and claims the slot in one step, so of two simultaneous producers only one
    // gets through.
    if (dropLate && inFlight_.exchange(true)) {
        ++dropped_;
        return;
    }
    if (!queue) {
        handOver(buffer);
        if (dropLate)
            inFlight_ = false;
        return;
    }
    std::weak_ptr<CaptureOutput> weakSelf = weak_from_this();
    queue->async([weakSelf, buffer = std::move(buffer), dropLate] {
        // The queued job holds no strong reference, so waiting buffers don't keep the output
        // alive.
        auto self = std::static_pointer_cast<CaptureDataOutput>(weakSelf.lock());
        if (!self)
            return;
        self->handOver(buffer);
        if (dropLate)
            self->inFlight_ = false;
    });
}

void CaptureDataOutput::handOver(const std::shared_ptr<SampleBuffer>& buffer)
{
    std::shared_ptr<CaptureSampleBufferDelegate> delegate;
    {
        std::lock_guard lock(delegateMutex_);
        delegate = delegate_.lock();
    }
    if (!delegate)
        return;
    ++delivered_;
    // The connection is nullptr if the output has left its session meanwhile.
    delegate->captureOutput(*this, buffer, connection(mediaType()));
}

} // namespace platform
