/*
 * Runs an audio-only capture session beside the picture source and passes each microphone buffer
 * to the video writer when that writer takes sound. Starting, stopping and switching sound queue
 * their session work on the handler's start-stop queue, so a teardown and the rebuild after it
 * keep their order. The session pointer is shared between that queue and the error callback, so
 * sessionMutex_ guards it. A session error only raises a flag here; the display tick in Source
 * then restarts the source through stop and start.
 */
#include "capture/sources/MicrophoneSource.h"

#include "capture/sources/RecordingAudioInterface.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/VideoWriterInterface.h"
#include "platform/media/capture/CaptureAudioDataOutput.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/CaptureDeviceInput.h"
#include "platform/media/capture/CaptureError.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/CaptureSessionNotifications.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"

VANTOR_REGISTER_ABSTRACT_CLASS(MicrophoneSource, Source);

MicrophoneSource::MicrophoneSource() {
    // Restored sources observe as well: a session error must restart them just the same.
    errorObserver_ = platform::NotificationCenter::defaultCenter().observe(
        platform::CaptureSessionRuntimeErrorNotification,
        [this](const platform::Notification& notification) { onAudioError(notification); });
}

MicrophoneSource::~MicrophoneSource() {
    // The callback holds a plain this, so it is removed before the session goes.
    errorObserver_.reset();
    // Called directly, not queued: shared_from_this no longer works in a destructor. Queued tasks
    // hold a reference, so none is still pending here.
    dropSession();
}

std::shared_ptr<platform::CaptureDevice> MicrophoneSource::audioDevice() {
    return platform::CaptureDevice::defaultDevice(platform::MediaType::Audio);
}

std::shared_ptr<platform::CaptureSession> MicrophoneSource::captureSession() const {
    std::lock_guard lock(sessionMutex_);
    return captureSession_;
}

bool MicrophoneSource::usesMicrophone() const { return SourceHandler::theHandler()->audioSource() == 0; }

void MicrophoneSource::start() {
    platform::CrashReporter::shared().leaveBreadcrumb("MicrophoneSource start");
    Source::start();
    // Set even when no session is wanted, so that turning sound on later can build one without
    // another start.
    running_ = true;
    if (captureAudio() && usesMicrophone()) {
        auto self = std::static_pointer_cast<MicrophoneSource>(shared_from_this());
        SourceHandler::theHandler()->startStopQueue().async([self] { self->createAudioCaptureSession(); });
    }
}

void MicrophoneSource::createAudioCaptureSession() {
    auto session = platform::CaptureSession::create();
    {
        // Stored before the device is tried, so after a failure below an idle session without
        // input remains until the next drop or rebuild.
        std::lock_guard lock(sessionMutex_);
        if (captureSession_) captureSession_->stopRunning();
        captureSession_ = session;
    }
    auto handler = SourceHandler::theHandler();
    platform::CaptureError error;
    auto device = audioDevice();
    auto input = device ? platform::CaptureDeviceInput::create(device, &error) : nullptr;
    if (!input) {
        handler->setCanCaptureAudio(false);
        return;
    }
    handler->setCanCaptureAudio(true);
    if (session->canAddInput(input)) session->addInput(input);
    auto output = std::make_shared<platform::CaptureAudioDataOutput>();
    // Handed over as a weak reference, because the source owns the session and a strong one could
    // keep both alive forever.
    auto self = std::static_pointer_cast<MicrophoneSource>(shared_from_this());
    // The output calls on the capture thread; the sound is handled on the handler's audio queue.
    output->setSampleBufferDelegate(std::weak_ptr<platform::CaptureSampleBufferDelegate>(self), nullptr);
    if (session->canAddOutput(output)) session->addOutput(output);
    // Last, once input and output are attached.
    session->startRunning();
}

void MicrophoneSource::setCaptureAudio(bool captureAudio) {
    const bool changed = captureAudio != this->captureAudio();
    // For example, true while already true and running lands here: it is announced, but the
    // session is not rebuilt.
    if (!(changed && running_ && usesMicrophone())) {
        // Stored for the next start; observers hear of it at once.
        Source::setCaptureAudio(captureAudio);
        return;
    }
    // Announced once, with this source as sender, when the session has been rebuilt.
    storeCaptureAudio(captureAudio);
    auto self = std::static_pointer_cast<MicrophoneSource>(shared_from_this());
    // The value is captured per call, so a quick true then false builds a session and then drops
    // it.
    SourceHandler::theHandler()->startStopQueue().async([self, captureAudio] {
        if (captureAudio) self->createAudioCaptureSession();
        else self->dropSession();
        platform::dispatchAsyncMain([self] {
            platform::NotificationCenter::defaultCenter().post(audioCaptureStartedStoppedNotification, self.get());
        });
    });
}

void MicrophoneSource::onAudioError(const platform::Notification& notification) {
    auto session = captureSession();
    // Errors of other sessions, or of one already replaced, are ignored.
    if (!session || notification.sender != session.get()) return;
    platform::CrashReporter::shared().leaveBreadcrumb("onAudioError");
    setRestartSessionRequested(true);
}

void MicrophoneSource::dropSession() {
    std::shared_ptr<platform::CaptureSession> session;
    {
        // Only the move needs the lock; stopping happens outside it so readers don't wait. The
        // pointer is left null, so a second drop does nothing.
        std::lock_guard lock(sessionMutex_);
        session = std::move(captureSession_);
    }
    if (session) session->stopRunning();
}

void MicrophoneSource::stop() {
    running_ = false;
    auto self = std::static_pointer_cast<MicrophoneSource>(shared_from_this());
    // Queued even when no session exists, since a creation may still be waiting ahead of it.
    SourceHandler::theHandler()->startStopQueue().async([self] { self->dropSession(); });
    Source::stop();
}

void MicrophoneSource::captureOutput(platform::CaptureOutput&, std::shared_ptr<platform::SampleBuffer> sampleBuffer,
                                     const std::shared_ptr<platform::CaptureConnection>&) {
    auto self = std::static_pointer_cast<MicrophoneSource>(shared_from_this());
    SourceHandler::theHandler()->audioQueue().async([self, sampleBuffer] {
        // Checked when the task runs, so buffers still queued when the source stops are discarded.
        if (!self->animating() || !sampleBuffer) return;
        self->setVideoPresentationTime(sampleBuffer->presentationTime());
        // Null without a writer or with one that records no sound; the time above is updated
        // regardless.
        if (auto audio = std::dynamic_pointer_cast<RecordingAudioInterface>(self->videoWriter()))
            audio->processAudioSampleBuffer(sampleBuffer);
    });
}
