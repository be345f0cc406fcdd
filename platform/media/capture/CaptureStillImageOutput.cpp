/*
 * Sends a still request to the session's camera stream and brings the answer back to the client on
 * one shared completion queue. The finish callback handles success and failure alike, so pending_,
 * raised once per request, is lowered by the answer in both cases.
 */
#include "platform/media/capture/CaptureStillImageOutput.h"

#include "platform/media/capture/CaptureConnection.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/CaptureDeviceInput.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/SerialQueue.h"

namespace platform {

std::shared_ptr<SerialQueue> CaptureStillImageOutput::completionQueue()
{
    static auto queue = std::make_shared<SerialQueue>("platform.capture.stillCompletion");
    return queue;
}

std::vector<PixelFormat> CaptureStillImageOutput::availableImageDataPixelFormats() const
{
    if (auto owner = session())
        for (auto& input : owner->inputs())
            if (input->device()->mediaType() == MediaType::Video)
                return input->device()->stillPixelFormats();
    return {PixelFormat::NV12VideoRange, PixelFormat::BGRA};
}

void CaptureStillImageOutput::captureStillImageAsynchronously(const std::shared_ptr<CaptureConnection>& connection,
                                                              StillCompletion completion)
{
    ++pending_;
    std::weak_ptr<CaptureOutput> weakSelf = weak_from_this();
    auto finish = [weakSelf, completion = std::move(completion)](std::shared_ptr<SampleBuffer> buffer,
                                                                 const CaptureError* error) {
        // The error may be a local of the caller, as in CaptureSession::captureStill(), so it is
        // copied before the work moves to the queue.
        std::optional<CaptureError> copied;
        if (error)
            copied = *error;
        completionQueue()->async([weakSelf, completion, buffer = std::move(buffer), copied] {
            // Lowered before the completion runs, which therefore no longer counts this request as
            // pending; if the output is gone, the completion still runs.
            if (auto self = std::static_pointer_cast<CaptureStillImageOutput>(weakSelf.lock()))
                --self->pending_;
            if (completion)
                completion(buffer, copied ? &*copied : nullptr);
        });
    };
    auto owner = session();
    // A connection of another output is refused here through finish, before the session is asked.
    if (!owner || !connection || connection != this->connection(MediaType::Video)) {
        CaptureError error{CaptureError::SessionNotRunning, "CaptureStillImageOutput: not connected to a camera"};
        finish(nullptr, &error);
        return;
    }
    owner->captureStill(format_, std::move(finish));
}

} // namespace platform
