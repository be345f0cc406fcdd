/*
 * Runs cameras and a microphone without hardware: opened streams are kept in a list, and each
 * pump() reads the clock and hands the listed streams what has fallen due. A stream goes from
 * opened to start requested to started, may then be marked failed, and leaves the list when
 * stopped. Sinks and still completions are called with pumpMutex_ held, and as it is recursive
 * they may call back in on the same thread. That mutex guards the list, the listed streams' state
 * and interrupted_; the faults and the thread's quit flag have mutexes of their own.
 */
#include "platform/media/capture/SyntheticCamera.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/media/capture/SensorTurn.h"
#include "platform/media/capture/SyntheticCameraDevice.h"
#include "platform/media/capture/SyntheticMicrophone.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/runloop/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {
// Nanoseconds, which still fit a 32-bit timescale: a time of 2.5 s is stamped 2500000000.
constexpr std::int32_t kVideoTimescale = 1'000'000'000;
// A pump that was not called for a long time skips the sound it missed beyond this.
constexpr double kMaxAudioCatchUp = 0.5;
} // namespace

// Owned jointly by the camera's list and the handle, so a stream stopped in the middle of a
// delivery stays valid while a copied list is being walked.
struct SyntheticCamera::Stream {
    MediaType type = MediaType::Video;
    CaptureDevicePosition position = CaptureDevicePosition::Unspecified;
    CaptureStreamRequest request;
    std::shared_ptr<CaptureStreamSink> sink;
    bool startRequested = false;
    double startAt = 0;
    bool started = false;
    bool failed = false;
    double nextFrameAt = 0;
    std::uint32_t frameNumber = 0;
    // The start time counted in samples; a sound block is stamped with this plus samplesProduced.
    std::int64_t firstSample = 0;
    // Skipped sound counts here too, which keeps the stamps in step with the clock.
    std::int64_t samplesProduced = 0;
    struct Still {
        double dueAt;
        PixelFormat format;
        StillCompletion completion;
    };
    std::vector<Still> stills;
};

// What a session holds; stopping it unregisters the stream from the pump.
class SyntheticCamera::StreamHandle final : public CaptureDeviceStream {
public:
    // The camera is held weakly, so a handle neither keeps it alive nor reaches into it once it is
    // gone.
    StreamHandle(std::weak_ptr<SyntheticCamera> camera, std::shared_ptr<Stream> stream)
        : camera_(std::move(camera)), stream_(std::move(stream)) {}
    // Stopping twice does no harm, because stopStream() returns when the stream is no longer
    // listed.
    ~StreamHandle() override { stop(); }

    void start() override
    {
        if (auto camera = camera_.lock())
            camera->startStream(*stream_);
    }
    void stop() override
    {
        if (auto camera = camera_.lock())
            camera->stopStream(stream_);
    }
    void captureStill(PixelFormat format, StillCompletion completion) override
    {
        if (auto camera = camera_.lock())
            camera->requestStill(stream_, format, std::move(completion));
    }

private:
    std::weak_ptr<SyntheticCamera> camera_;
    std::shared_ptr<Stream> stream_;
};

std::shared_ptr<SyntheticCamera> SyntheticCamera::create() { return create(Configuration{}); }

std::shared_ptr<SyntheticCamera> SyntheticCamera::create(Configuration configuration)
{
    configuration.cameraCount = std::clamp(configuration.cameraCount, 0, 2);
    auto camera = std::make_shared<SyntheticCamera>(Tag{}, std::move(configuration));
    // The devices get a weak reference to the camera, which exists only once a shared_ptr owns it,
    // so this cannot move into the constructor. The thread starts last, when what it reads is in
    // place.
    camera->makeDevices();
    if (camera->configuration_.pumpsOnOwnThread)
        camera->startThread();
    return camera;
}

SyntheticCamera::SyntheticCamera(Tag, Configuration configuration) : configuration_(std::move(configuration)) {}

SyntheticCamera::~SyntheticCamera()
{
    if (!thread_.joinable())
        return;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // check of the flag and its wait, where it would be lost.
        std::lock_guard lock(threadMutex_);
        quitting_ = true;
    }
    threadWake_.notify_all();
    thread_.join();
}

void SyntheticCamera::makeDevices()
{
    auto self = weak_from_this();
    if (configuration_.cameraCount >= 1)
        devices_.push_back(std::make_shared<SyntheticCameraDevice>(self, CaptureDevicePosition::Front,
                                                                   configuration_.frontCapabilities));
    if (configuration_.cameraCount >= 2)
        devices_.push_back(std::make_shared<SyntheticCameraDevice>(self, CaptureDevicePosition::Back,
                                                                   configuration_.backCapabilities));
    if (configuration_.hasMicrophone)
        devices_.push_back(std::make_shared<SyntheticMicrophone>(self));
}

void SyntheticCamera::startThread()
{
    thread_ = std::thread([this] {
        std::unique_lock lock(threadMutex_);
        while (!quitting_) {
            // Let go while pumping, so that setting quitting_ need not wait for a delivery; the
            // join still does.
            lock.unlock();
            pump();
            lock.lock();
            // A quarter of a 60 Hz frame keeps delivery within a few milliseconds of its due time.
            threadWake_.wait_for(lock, std::chrono::milliseconds(4), [this] { return quitting_; });
        }
    });
}

std::vector<std::shared_ptr<CaptureDevice>> SyntheticCamera::devices() { return devices_; }

void SyntheticCamera::setFault(Fault fault, bool active)
{
    // Faults have their own mutex, so setting one does not wait for a running pump.
    std::lock_guard lock(faultMutex_);
    if (active)
        faults_.insert(fault);
    else
        faults_.erase(fault);
}

bool SyntheticCamera::hasFault(Fault fault) const
{
    std::lock_guard lock(faultMutex_);
    return faults_.count(fault) > 0;
}

double SyntheticCamera::now() const
{
    return configuration_.clock ? configuration_.clock->now() : Clock::current().now();
}

int SyntheticCamera::activeStreamCount() const
{
    std::lock_guard lock(pumpMutex_);
    return int(streams_.size());
}

std::unique_ptr<CaptureDeviceStream> SyntheticCamera::openStream(const CaptureDevice& device,
                                                                 const CaptureStreamRequest& request,
                                                                 std::shared_ptr<CaptureStreamSink> sink)
{
    auto stream = std::make_shared<Stream>();
    stream->type = device.mediaType();
    stream->position = device.position();
    stream->request = request;
    stream->sink = std::move(sink);
    {
        std::lock_guard lock(pumpMutex_);
        // Listed at once and so counted as active, but pumps pass over it until a start is
        // requested.
        streams_.push_back(stream);
    }
    return std::make_unique<StreamHandle>(weak_from_this(), stream);
}

void SyntheticCamera::startStream(Stream& stream)
{
    std::lock_guard lock(pumpMutex_);
    // A repeated start keeps the first start time. Starting a stopped stream brings nothing back,
    // as it is off the list.
    if (stream.startRequested)
        return;
    stream.startRequested = true;
    stream.startAt = now() + configuration_.startupDelay;
}

void SyntheticCamera::stopStream(const std::shared_ptr<Stream>& stream)
{
    std::lock_guard lock(pumpMutex_);
    auto found = std::find(streams_.begin(), streams_.end(), stream);
    if (found == streams_.end())
        return;
    // Taken off the list before its stills fail, so a completion that stops the stream again finds
    // nothing to do.
    streams_.erase(found);
    completeDueStills(*stream, now(), true);
}

void SyntheticCamera::requestStill(const std::shared_ptr<Stream>& stream, PixelFormat format,
                                   StillCompletion completion)
{
    std::lock_guard lock(pumpMutex_);
    // A stream still in its start-up delay is refused as well, and the completion then runs before
    // this call returns.
    if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end() || !stream->started) {
        CaptureError error{CaptureError::SessionNotRunning, "SyntheticCamera: the camera is not running"};
        completion(nullptr, &error);
        return;
    }
    stream->stills.push_back({now() + configuration_.stillDelay, format, std::move(completion)});
}

void SyntheticCamera::pump()
{
    std::lock_guard lock(pumpMutex_);
    // One reading serves the whole pass, so frames sent to several streams together carry the same
    // stamp.
    const double time = now();
    // Deliveries may stop streams, so walk a copy.
    auto streams = streams_;
    // Looked up again for each stream, because an earlier delivery in this pass may have stopped
    // it.
    for (auto& stream : streams)
        if (std::find(streams_.begin(), streams_.end(), stream) != streams_.end())
            pumpStream(*stream, time);
}

void SyntheticCamera::pumpStream(Stream& stream, double time)
{
    if (!stream.startRequested || stream.failed)
        return;
    if (!stream.started) {
        if (time < stream.startAt)
            return;
        // Frames and sound count from the pump that notices the start, not from startAt. The first
        // video frame goes out in this same pass, while sound has no samples due yet.
        stream.started = true;
        stream.nextFrameAt = time;
        stream.firstSample = std::llround(time * kSampleRate);
        stream.sink->streamDidStart();
    }
    // An interruption holds back frames, sound and stills, but not the start above. Stills that
    // fall due meanwhile wait for a later pump.
    if (interrupted_)
        return;
    if (stream.type == MediaType::Video) {
        if (time >= stream.nextFrameAt) {
            deliverVideo(stream, time);
            // Rates below 1 count as 1, which also avoids dividing by zero. The period is added to
            // the due time rather than to the current time, so late pumps do not slow the rate: at
            // 30 frames a second, a frame due at 1.000 and sent at 1.004 leaves the next due at
            // 1.033. After a longer gap the schedule begins again from now.
            const double period = 1.0 / std::max(1.0, stream.request.frameRate);
            stream.nextFrameAt += period;
            if (stream.nextFrameAt <= time)
                stream.nextFrameAt = time + period;
        }
        completeDueStills(stream, time, false);
    } else {
        deliverAudio(stream, time);
    }
}

int SyntheticCamera::deliverFrame()
{
    // Leaves nextFrameAt alone, so the next pump() still sends a frame if one is due. Only a pump
    // sets `started`, so a stream needs one after its start-up delay before it gets frames here.
    std::lock_guard lock(pumpMutex_);
    const double time = now();
    int delivered = 0;
    auto streams = streams_;
    for (auto& stream : streams)
        if (stream->type == MediaType::Video && stream->started && !stream->failed && !interrupted_) {
            deliverVideo(*stream, time);
            ++delivered;
        }
    return delivered;
}

void SyntheticCamera::deliverVideo(Stream& stream, double time)
{
    auto pixels = sensorPicture(stream.position, stream.request.pixelFormat, stream.request.frameSize,
                                stream.frameNumber++);
    if (!pixels)
        return;
    // Counted before the sink is called, so a sink that reads the count finds its own frame
    // included. Stills are not counted.
    ++framesDelivered_;
    auto presentation = MediaTime::make(std::llround(time * kVideoTimescale), kVideoTimescale);
    stream.sink->streamDidDeliver(SampleBuffer::video(std::move(pixels), presentation));
}

std::shared_ptr<PixelBuffer> SyntheticCamera::sensorPicture(CaptureDevicePosition position, PixelFormat format,
                                                           PixelSize size, std::uint32_t frame) const
{
    auto pixels = PixelBuffer::create(format, size.width, size.height, configuration_.rowPadding);
    if (!pixels)
        return nullptr;
    if (pixels->isPlanar())
        pixels->setYCbCrMatrix(configuration_.matrix);
    // Read for each picture, so turning the device shows from the next frame on.
    const SensorTurn turn = sensorTurn(position, currentDeviceOrientation());
    if (turn == SensorTurn::None) {
        SyntheticTestPicture::draw(*pixels, frame);
        return pixels;
    }
    // The scene as the user holding the device sees it, then turned into the sensor's frame.
    const bool exchanged = exchangesSides(turn);
    // A 640x480 frame under a quarter turn needs a 480x640 scene. The scene has no row padding,
    // which is fine because copyTurned() steps through each buffer by its own row size.
    auto scene = PixelBuffer::create(format, exchanged ? size.height : size.width,
                                     exchanged ? size.width : size.height);
    if (!scene)
        return nullptr;
    // copyTurned() moves bytes without converting them, so the scene has to carry the same matrix
    // as the frame.
    scene->setYCbCrMatrix(pixels->ycbcrMatrix());
    SyntheticTestPicture::draw(*scene, frame);
    if (!copyTurned(*scene, *pixels, turn))
        return nullptr;
    return pixels;
}

void SyntheticCamera::deliverAudio(Stream& stream, double time)
{
    // A block of at least 1 lets the loop below come to an end.
    const int block = std::max(1, configuration_.audioBlockFrames);
    std::int64_t due = std::llround(time * kSampleRate) - stream.firstSample;
    const std::int64_t maxBacklog = std::int64_t(kMaxAudioCatchUp * kSampleRate);
    // The limit is 22050 samples. If 2 s pass with nothing produced, 88200 are due: the first
    // 66150 are skipped, 21 blocks of 1024 go out, and the remaining 546 wait for a later pump.
    if (due - stream.samplesProduced > maxBacklog)
        stream.samplesProduced = due - maxBacklog;
    while (due - stream.samplesProduced >= block) {
        std::vector<std::int16_t> samples(block);
        for (int i = 0; i < block; ++i)
            samples[i] = SyntheticMicrophone::toneSample(configuration_.toneFrequency, stream.samplesProduced + i);
        auto presentation = MediaTime::make(stream.firstSample + stream.samplesProduced, kSampleRate);
        // Moved on before the sink is called, so a pump() from within the delivery goes on with
        // the next block instead of repeating this one. The stamp above needs the old value.
        stream.samplesProduced += block;
        stream.sink->streamDidDeliver(SampleBuffer::audio(std::move(samples), 1, kSampleRate, presentation));
    }
}

void SyntheticCamera::completeDueStills(Stream& stream, double time, bool all)
{
    // Stills are moved out before any completion runs, because a completion may request another
    // still and so change the list being walked.
    std::vector<Stream::Still> due;
    std::erase_if(stream.stills, [&](Stream::Still& still) {
        if (!all && still.dueAt > time)
            return false;
        due.push_back(std::move(still));
        return true;
    });
    for (auto& still : due) {
        // `all` means the stream is ending, so even stills already due get an error instead of a
        // picture.
        if (all || hasFault(Fault::NoStill)) {
            CaptureError error{CaptureError::StillCaptureFailed, "SyntheticCamera: the still could not be taken"};
            still.completion(nullptr, &error);
            continue;
        }
        // Uses the number the next video frame will have without using it up.
        auto pixels = sensorPicture(stream.position, still.format, configuration_.stillSize, stream.frameNumber);
        if (!pixels) {
            CaptureError error{CaptureError::StillCaptureFailed, "SyntheticCamera: no still of that size"};
            still.completion(nullptr, &error);
            continue;
        }
        auto presentation = MediaTime::make(std::llround(time * kVideoTimescale), kVideoTimescale);
        still.completion(SampleBuffer::video(std::move(pixels), presentation,
                                             {{"Make", "Vantor"}, {"Model", "Synthetic Camera"}}),
                         nullptr);
    }
}

void SyntheticCamera::injectRuntimeError()
{
    std::lock_guard lock(pumpMutex_);
    auto streams = streams_;
    for (auto& stream : streams) {
        // Streams still in their start-up delay fail too; those never started are left alone.
        if (!stream->startRequested || stream->failed)
            continue;
        // Set before the callbacks, so pumping from one of them brings nothing more from this
        // stream. It stays listed, and counts as active, until it is stopped.
        stream->failed = true;
        completeDueStills(*stream, now(), true);
        stream->sink->streamDidFail({CaptureError::MediaServicesFailed, "SyntheticCamera: the camera stopped working"});
    }
}

void SyntheticCamera::beginInterruption()
{
    std::lock_guard lock(pumpMutex_);
    if (interrupted_)
        return;
    // Set before the sinks are told, so a callback that pumps gets no more frames.
    interrupted_ = true;
    auto streams = streams_;
    for (auto& stream : streams)
        if (stream->started && !stream->failed)
            stream->sink->streamWasInterrupted();
}

void SyntheticCamera::endInterruption()
{
    std::lock_guard lock(pumpMutex_);
    if (!interrupted_)
        return;
    // Cleared first, so a sink may pump from its callback. Missed frames are not made up, and
    // sound resumes with at most half a second of backlog.
    interrupted_ = false;
    auto streams = streams_;
    for (auto& stream : streams)
        if (stream->started && !stream->failed)
            stream->sink->streamInterruptionEnded();
}

} // namespace platform
