#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "capture/sources/Source.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/capture/CaptureSampleBufferDelegate.h"

namespace platform {
class CaptureDevice;
class CaptureSession;
}

// The base of the sources that do not come from the camera (still and animated pictures, movies):
// an audio-only capture session on the microphone, so that a video made from them can carry the
// user's voice. The microphone runs only in video mode (captureAudio) while the handler's sound
// source is the microphone (audioSource 0).
//
// start, stop and setCaptureAudio run on the main thread and hand the session work to
// "SourceHandler.startStopQueue"; the sound arrives on "SourceHandler.audioQueue".
class MicrophoneSource : public Source, public platform::CaptureSampleBufferDelegate {
public:
    static constexpr const char* audioCaptureStartedStoppedNotification = "audioCaptureStartedStopped";

    MicrophoneSource();
    ~MicrophoneSource() override;

    // The first microphone, or nullptr.
    static std::shared_ptr<platform::CaptureDevice> audioDevice();

    void start() override;
    void stop() override;
    void setCaptureAudio(bool captureAudio) override;
    // On the start-stop queue: a new session on the microphone replaces the old one.
    void createAudioCaptureSession();
    void onAudioError(const platform::Notification& notification);
    // A block of the microphone's sound (audio queue).
    void captureOutput(platform::CaptureOutput& output, std::shared_ptr<platform::SampleBuffer> sampleBuffer,
                       const std::shared_ptr<platform::CaptureConnection>& connection) override;

    bool running() const { return running_; }
    std::shared_ptr<platform::CaptureSession> captureSession() const;

private:
    bool usesMicrophone() const;
    void dropSession();

    std::atomic<bool> running_{false};
    mutable std::mutex sessionMutex_;
    std::shared_ptr<platform::CaptureSession> captureSession_;
    platform::ObserverToken errorObserver_;
};
