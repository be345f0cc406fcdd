/*
 * Matches the open camera and microphone streams to what the inputs, outputs, preset and running
 * wish ask for. A change edits the fields under mutex_, then applyLocked() stops streams that no
 * longer fit, opens new ones and starts them. Stream events return through StreamSink and are
 * ignored unless their id belongs to the stream now in the slot. applyMutex_ is taken before
 * mutex_ where both are needed; event handlers take only mutex_, so a callback can finish even
 * while an apply is stopping its stream.
 */
#include "platform/media/capture/CaptureSession.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/capture/CaptureDataOutput.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/CaptureDeviceInput.h"
#include "platform/media/capture/CaptureSessionNotifications.h"
#include "platform/media/capture/CaptureStillImageOutput.h"
#include "platform/media/capture/CaptureVideoDataOutput.h"

#include <algorithm>
#include <typeinfo>

namespace platform {

// One open stream with the device and request it was opened for, which the next apply compares
// with what is wanted. The id comes from nextStreamId_ and is not reused, so a late event from
// stream 3 is ignored once stream 4 holds the slot.
struct CaptureSession::ActiveStream {
    std::shared_ptr<CaptureDevice> device;
    CaptureStreamRequest request;
    std::unique_ptr<CaptureDeviceStream> stream;
    std::uint64_t id = 0;
};

// Routes one stream's events to its session; outlives neither the stream's use nor the session's.
class CaptureSession::StreamSink final : public CaptureStreamSink {
public:
    StreamSink(std::weak_ptr<CaptureSession> session, MediaType type, std::uint64_t id)
        : session_(std::move(session)), type_(type), id_(id) {}

    void streamDidStart() override { with([&](CaptureSession& s) { s.streamStarted(type_, id_); }); }
    void streamDidDeliver(std::shared_ptr<SampleBuffer> buffer) override
    {
        with([&](CaptureSession& s) { s.streamDelivered(type_, id_, std::move(buffer)); });
    }
    void streamDidFail(const CaptureError& error) override
    {
        with([&](CaptureSession& s) { s.streamFailed(type_, id_, error); });
    }
    void streamWasInterrupted() override { with([&](CaptureSession& s) { s.streamInterrupted(type_, id_, true); }); }
    void streamInterruptionEnded() override
    {
        with([&](CaptureSession& s) { s.streamInterrupted(type_, id_, false); });
    }

private:
    // Locking keeps the session alive until the handler returns. Once the last owner has let go,
    // lock() gives null and the event is dropped.
    template <typename F> void with(F&& f)
    {
        if (auto session = session_.lock())
            f(*session);
    }

    std::weak_ptr<CaptureSession> session_;
    MediaType type_;
    std::uint64_t id_;
};

namespace {
bool sameRequest(const CaptureStreamRequest& a, const CaptureStreamRequest& b)
{
    return a.frameSize == b.frameSize && a.pixelFormat == b.pixelFormat && a.frameRate == b.frameRate;
}

void stopAll(std::vector<std::unique_ptr<CaptureDeviceStream>>& streams)
{
    for (auto& stream : streams)
        if (stream)
            stream->stop();
    streams.clear();
}
} // namespace

// addOutput() and applyLocked() call weak_from_this(), which needs a shared_ptr owner, so sessions
// are made here through make_shared.
std::shared_ptr<CaptureSession> CaptureSession::create() { return std::make_shared<CaptureSession>(Tag{}); }

CaptureSession::CaptureSession(Tag) {}

// Streams, failed ones included, are moved out under mutex_ and stopped after it is released, as
// in applyLocked(). StreamSink can no longer lock its weak pointer at this point, so events from
// streams still running are dropped.
CaptureSession::~CaptureSession()
{
    std::lock_guard applying(applyMutex_);
    std::vector<std::unique_ptr<CaptureDeviceStream>> streams;
    {
        std::lock_guard lock(mutex_);
        for (auto* slot : {&video_, &audio_})
            if (*slot)
                streams.push_back(std::move((*slot)->stream));
        for (auto& failed : failed_)
            streams.push_back(std::move(failed->stream));
        failed_.clear();
        for (auto& output : outputs_)
            output->detach();
    }
    stopAll(streams);
}

CapturePreset CaptureSession::sessionPreset() const
{
    std::lock_guard lock(mutex_);
    return preset_;
}

bool CaptureSession::canSetSessionPreset(CapturePreset preset) const
{
    std::lock_guard lock(mutex_);
    auto camera = deviceLocked(MediaType::Video);
    return !camera || camera->supportsSessionPreset(preset);
}

// The inner block releases mutex_ before applyLocked(), which takes it again and would deadlock
// otherwise. applyMutex_ stays held across both steps, so two threads' changes reach the streams
// one after the other.
void CaptureSession::setSessionPreset(CapturePreset preset)
{
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        preset_ = preset;
    }
    applyLocked();
}

void CaptureSession::beginConfiguration()
{
    std::lock_guard lock(mutex_);
    ++configurationDepth_;
}

// Calls nest: with a depth of 2 the first commit lowers it to 1 and applyLocked() returns early,
// and the second reaches 0 and applies. A commit without a begin leaves the depth at 0 and still
// applies.
void CaptureSession::commitConfiguration()
{
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        if (configurationDepth_ > 0)
            --configurationDepth_;
    }
    applyLocked();
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const
{
    if (!input || !input->device())
        return false;
    std::lock_guard lock(mutex_);
    return !deviceLocked(input->device()->mediaType());
}

// True means the input was accepted, not that its stream opened: a failure to open is reported
// through lastRuntimeError() and the error notification.
bool CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input)
{
    if (!canAddInput(input))
        return false;
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        inputs_.push_back(std::move(input));
    }
    applyLocked();
    return true;
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input)
{
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        std::erase(inputs_, input);
    }
    applyLocked();
}

std::vector<std::shared_ptr<CaptureDeviceInput>> CaptureSession::inputs() const
{
    std::lock_guard lock(mutex_);
    return inputs_;
}

bool CaptureSession::hasInput(MediaType type) const
{
    std::lock_guard lock(mutex_);
    return deviceLocked(type) != nullptr;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const
{
    if (!output || output->session())
        return false;
    std::lock_guard lock(mutex_);
    // One output of each kind: a second would compete for the same stream.
    auto sameKind = [&](const std::shared_ptr<CaptureOutput>& other) {
        return typeid(*other) == typeid(*output);
    };
    return std::none_of(outputs_.begin(), outputs_.end(), sameKind);
}

bool CaptureSession::addOutput(std::shared_ptr<CaptureOutput> output)
{
    if (!canAddOutput(output))
        return false;
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        output->attach(weak_from_this());
        outputs_.push_back(std::move(output));
    }
    applyLocked();
    return true;
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureOutput>& output)
{
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        auto found = std::find(outputs_.begin(), outputs_.end(), output);
        // An output of another session is not in the list and must not be detached from here;
        // nothing changed, so no apply is needed.
        if (found == outputs_.end())
            return;
        (*found)->detach();
        outputs_.erase(found);
    }
    applyLocked();
}

std::vector<std::shared_ptr<CaptureOutput>> CaptureSession::outputs() const
{
    std::lock_guard lock(mutex_);
    return outputs_;
}

void CaptureSession::startRunning()
{
    std::lock_guard applying(applyMutex_);
    {
        std::lock_guard lock(mutex_);
        // A repeated call leaves the streams and the last error alone. After a failure
        // wantsRunning_ is false again, so a new call clears the error and retries.
        if (wantsRunning_)
            return;
        wantsRunning_ = true;
        lastError_.reset();
    }
    applyLocked();
}

void CaptureSession::stopRunning()
{
    bool wasRunning = false;
    {
        std::lock_guard applying(applyMutex_);
        {
            std::lock_guard lock(mutex_);
            wantsRunning_ = false;
            // Clearing running_ before the streams stop makes streamDelivered() drop buffers that
            // arrive meanwhile. wasRunning is false during warm-up, so no stop is posted for a
            // start that was never announced.
            wasRunning = running_;
            running_ = false;
            interrupted_ = false;
        }
        applyLocked();
    }
    if (wasRunning)
        post(CaptureSessionDidStopRunningNotification);
}

bool CaptureSession::isRunning() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

bool CaptureSession::isInterrupted() const
{
    std::lock_guard lock(mutex_);
    return interrupted_;
}

std::optional<CaptureError> CaptureSession::lastRuntimeError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}

PixelSize CaptureSession::videoFrameSize() const
{
    std::lock_guard lock(mutex_);
    auto camera = deviceLocked(MediaType::Video);
    return camera ? camera->frameSize(preset_) : PixelSize{};
}

void CaptureSession::captureStill(PixelFormat format, StillCompletion completion)
{
    std::lock_guard applying(applyMutex_);
    CaptureDeviceStream* stream = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (running_ && video_)
            stream = video_->stream.get();
    }
    if (!stream) {
        CaptureError error{CaptureError::SessionNotRunning, "CaptureSession: no running camera for a still"};
        // The completion runs here with applyMutex_ held; CaptureStillImageOutput passes one that
        // only queues work, so nothing in it asks for that mutex again.
        completion(nullptr, &error);
        return;
    }
    // Streams are only freed under applyMutex_, so this one stays valid while it takes the request.
    stream->captureStill(format, std::move(completion));
}

// Caller holds mutex_. The device is used unchecked because canAddInput() refuses inputs without
// one, and the first match is enough because it also refuses a second input of the same type.
std::shared_ptr<CaptureDevice> CaptureSession::deviceLocked(MediaType type) const
{
    for (auto& input : inputs_)
        if (input->device()->mediaType() == type)
            return input->device();
    return nullptr;
}

// Caller holds mutex_. A camera is wanted even with no video data output, since stills come from
// the same stream; the request then keeps its default pixel format. An empty result means the
// stream should not be open.
std::optional<CaptureStreamRequest> CaptureSession::wantedStreamLocked(MediaType type) const
{
    auto device = deviceLocked(type);
    if (!device)
        return std::nullopt;
    CaptureStreamRequest request;
    if (type == MediaType::Video) {
        request.frameSize = device->frameSize(preset_);
        for (auto& output : outputs_)
            if (auto video = std::dynamic_pointer_cast<CaptureVideoDataOutput>(output))
                request.pixelFormat = video->pixelFormat();
        return request;
    }
    // The microphone runs only while something listens to it.
    bool listened = std::any_of(outputs_.begin(), outputs_.end(), [](const std::shared_ptr<CaptureOutput>& output) {
        return output->mediaType() == MediaType::Audio;
    });
    return listened ? std::optional(request) : std::nullopt;
}

std::unique_ptr<CaptureSession::ActiveStream>& CaptureSession::slotLocked(MediaType type)
{
    return type == MediaType::Video ? video_ : audio_;
}

const std::unique_ptr<CaptureSession::ActiveStream>& CaptureSession::slotLocked(MediaType type) const
{
    return type == MediaType::Video ? video_ : audio_;
}

bool CaptureSession::isCurrentLocked(MediaType type, std::uint64_t id) const
{
    auto& slot = slotLocked(type);
    return slot && slot->id == id;
}

// Brings the streams in line with the inputs, outputs and preset. Streams start and stop outside
// mutex_, because a backend may be inside a delivery that needs it.
void CaptureSession::applyLocked()
{
    std::vector<std::unique_ptr<CaptureDeviceStream>> retired;
    std::vector<std::unique_ptr<ActiveStream>> opening;
    {
        std::lock_guard lock(mutex_);
        if (configurationDepth_ > 0)
            return;
        for (auto& failed : failed_)
            retired.push_back(std::move(failed->stream));
        failed_.clear();
        for (MediaType type : {MediaType::Video, MediaType::Audio}) {
            auto& current = slotLocked(type);
            // A session that should not run wants nothing, so both slots are retired; this is how
            // stopRunning() reaches the streams.
            auto wanted = wantsRunning_ ? wantedStreamLocked(type) : std::nullopt;
            auto device = deviceLocked(type);
            bool keep = current && wanted && current->device == device && sameRequest(current->request, *wanted);
            if (current && !keep) {
                retired.push_back(std::move(current->stream));
                current.reset();
            }
            if (wanted && !keep) {
                auto next = std::make_unique<ActiveStream>();
                next->device = device;
                next->request = *wanted;
                next->id = nextStreamId_++;
                opening.push_back(std::move(next));
            }
        }
    }
    // Old streams are stopped and freed before new ones open, so a size change does not reopen a
    // camera that its old stream still holds.
    stopAll(retired);

    std::optional<CaptureError> failure;
    std::vector<CaptureDeviceStream*> starting;
    for (auto& next : opening) {
        MediaType type = next->device->mediaType();
        CaptureError error;
        next->stream = next->device->openStream(next->request, std::make_shared<StreamSink>(weak_from_this(), type, next->id), &error);
        if (!next->stream) {
            if (!failure)
                failure = error;
            continue;
        }
        starting.push_back(next->stream.get());
        std::lock_guard lock(mutex_);
        // The slot is filled before start() is called, so an immediate streamDidStart() finds its
        // id current. With both slots filled first, a microphone's start also sees that a camera
        // is present.
        slotLocked(type) = std::move(next);
    }

    bool startedAtOnce = false;
    {
        std::lock_guard lock(mutex_);
        // One device that fails to open takes the other stream down too, kept or new. The starting
        // list is cleared because its raw pointers refer to streams that stopAll() is about to
        // free.
        if (failure) {
            lastError_ = failure;
            wantsRunning_ = false;
            for (auto* slot : {&video_, &audio_})
                if (*slot)
                    retired.push_back(std::move((*slot)->stream)), slot->reset();
            starting.clear();
        } else if (wantsRunning_ && !running_ && !video_ && !audio_) {
            // Nothing to warm up: a session without a camera or listened microphone runs at once.
            running_ = startedAtOnce = true;
        }
    }
    stopAll(retired);
    // Called without mutex_, so a backend may report from inside start(). The pointers stay valid
    // if a stream fails meanwhile: streamFailed() only moves the streams to failed_, and freeing
    // those needs applyMutex_, held here.
    for (auto* stream : starting)
        stream->start();
    if (failure)
        post(CaptureSessionRuntimeErrorNotification);
    if (startedAtOnce)
        post(CaptureSessionDidStartRunningNotification);
}

void CaptureSession::streamStarted(MediaType type, std::uint64_t id)
{
    {
        std::lock_guard lock(mutex_);
        if (!isCurrentLocked(type, id) || !wantsRunning_ || running_)
            return;
        // With a camera, running means pictures: a microphone that warms up faster does not count.
        if (type == MediaType::Audio && video_)
            return;
        running_ = true;
    }
    post(CaptureSessionDidStartRunningNotification);
}

void CaptureSession::streamDelivered(MediaType type, std::uint64_t id, std::shared_ptr<SampleBuffer> buffer)
{
    // Receivers are copied as shared pointers and called without mutex_, so an output removed
    // meanwhile stays alive and a direct delegate can still query the session. The cast leaves out
    // the still output, which is also of type Video but takes no stream frames.
    std::vector<std::shared_ptr<CaptureDataOutput>> receivers;
    {
        std::lock_guard lock(mutex_);
        if (!isCurrentLocked(type, id) || !running_)
            return;
        for (auto& output : outputs_)
            if (output->mediaType() == type)
                if (auto data = std::dynamic_pointer_cast<CaptureDataOutput>(output))
                    receivers.push_back(std::move(data));
    }
    for (auto& receiver : receivers)
        receiver->deliver(buffer);
}

void CaptureSession::streamFailed(MediaType type, std::uint64_t id, const CaptureError& error)
{
    bool wasRunning = false;
    {
        std::lock_guard lock(mutex_);
        if (!isCurrentLocked(type, id))
            return;
        lastError_ = error;
        wasRunning = running_;
        // Failure of either stream ends the run for both. Moving both slots out makes their ids
        // stale, so whatever the two still send is ignored, and a false wantsRunning_ lets
        // startRunning() work again.
        running_ = wantsRunning_ = interrupted_ = false;
        // This may run on the failing stream's own thread, so its stop waits for the next apply.
        for (auto* slot : {&video_, &audio_})
            if (*slot)
                failed_.push_back(std::move(*slot));
    }
    post(CaptureSessionRuntimeErrorNotification);
    if (wasRunning)
        post(CaptureSessionDidStopRunningNotification);
}

void CaptureSession::streamInterrupted(MediaType type, std::uint64_t id, bool interrupted)
{
    {
        std::lock_guard lock(mutex_);
        // A repeat of the current state posts nothing, so when camera and microphone both report
        // the same interruption, observers hear of its beginning once.
        if (!isCurrentLocked(type, id) || interrupted_ == interrupted)
            return;
        interrupted_ = interrupted;
    }
    post(interrupted ? CaptureSessionWasInterruptedNotification : CaptureSessionInterruptionEndedNotification);
}

void CaptureSession::post(const char* name) { NotificationCenter::defaultCenter().post(name, this); }

} // namespace platform
