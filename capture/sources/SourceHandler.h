#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/MediaTime.h"

namespace platform {
class KeyedUnarchiver;
class Semaphore;
class SerialQueue;
}
class GLViewInterface;
class GlobalMods;
class Source;

// The process-wide owner of the main source and of what every render pass and recording shares:
// the three serial queues, the semaphore that admits display-link passes, the source-wide
// adjustments and the recording and sound settings.
//
// Flags are written mostly on the main thread and read on the render queue: they are atomics;
// the references and strings are guarded by the handler's lock.
class SourceHandler : public platform::Object, public platform::Coding {
public:
    SourceHandler();
    ~SourceHandler() override;

    // The singleton, made on first use.
    static std::shared_ptr<SourceHandler> theHandler();
    // The singleton's main source; nullptr when there is no singleton yet (it does not make one).
    static std::shared_ptr<Source> currentMainSource();
    // Makes the handler archived under "SourceHandler" the singleton; without that key the singleton
    // is cleared and the next theHandler makes a fresh one.
    static void decodeRestorableStateWithCoder(const platform::KeyedUnarchiver& coder);
    // For tests: forgets the singleton.
    static void resetForTesting();

    // Makes the camera source for useCamera and loadDefaultSource. Until one is set, the class
    // registered as "CameraSource" is made by name; without it there is no camera.
    using SourceFactory = std::function<std::shared_ptr<Source>()>;
    static void setCameraSourceFactory(SourceFactory factory);

    void createQueues();
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    void start();
    void stop();
    void useCamera();
    void loadDefaultSource();
    void setView(const std::shared_ptr<GLViewInterface>& view);

    std::shared_ptr<Source> mainSource() const;
    void setMainSource(std::shared_ptr<Source> source);

    platform::Semaphore& displaySemaphore() const { return *displaySemaphore_; }
    platform::SerialQueue& dispatchQueue() const { return *dispatchQueue_; }
    platform::SerialQueue& audioQueue() const { return *audioQueue_; }
    platform::SerialQueue& startStopQueue() const { return *startStopQueue_; }
    // For owners that may outlive the handler (capture outputs deliver on these): they keep the
    // queue, never the handler, which owns the source that owns them.
    std::shared_ptr<platform::SerialQueue> sharedDispatchQueue() const { return dispatchQueue_; }
    std::shared_ptr<platform::SerialQueue> sharedAudioQueue() const { return audioQueue_; }

    bool needInterFrames() const { return needInterFrames_; }
    void setNeedInterFrames(bool need) { needInterFrames_ = need; }
    bool recording() const { return recording_; }
    void setRecording(bool recording) { recording_ = recording; }
    bool captureAudio() const { return captureAudio_; }
    void setCaptureAudio(bool captureAudio);
    bool suppressUI() const { return suppressUI_; }
    void setSuppressUI(bool suppress) { suppressUI_ = suppress; }
    bool canCaptureAudio() const { return canCaptureAudio_; }
    void setCanCaptureAudio(bool can);
    bool needFaceDetection() const { return needFaceDetection_; }
    void setNeedFaceDetection(bool need) { needFaceDetection_ = need; }
    bool suppressTextureZoom() const { return suppressTextureZoom_; }
    void setSuppressTextureZoom(bool suppress) { suppressTextureZoom_ = suppress; }
    // 0 the microphone, 1 none, 2 music, 3 the movie's own sound; never 0 while the microphone
    // cannot be used.
    int audioSource() const { return audioSource_; }
    void setAudioSource(int audioSource);
    // 0 none, 1 to 5 the pitch shifts, 6 the vocoder.
    int audioFilter() const { return audioFilter_; }
    void setAudioFilter(int filter) { audioFilter_ = filter; }

    platform::Size recordingSize() const;
    void setRecordingSize(platform::Size size);
    std::filesystem::path musicURL() const;
    void setMusicURL(std::filesystem::path url);
    std::string musicName() const;
    void setMusicName(std::string name);
    platform::MediaTime musicPosition() const;
    void setMusicPosition(platform::MediaTime position);
    std::shared_ptr<GlobalMods> globalMods() const;
    void setGlobalMods(std::shared_ptr<GlobalMods> mods);

private:
    std::unique_ptr<platform::Semaphore> displaySemaphore_;
    std::shared_ptr<platform::SerialQueue> dispatchQueue_;
    std::shared_ptr<platform::SerialQueue> audioQueue_;
    std::shared_ptr<platform::SerialQueue> startStopQueue_;

    std::atomic<bool> needInterFrames_{false};
    std::atomic<bool> recording_{false};
    std::atomic<bool> captureAudio_{false};
    std::atomic<bool> suppressUI_{false};
    std::atomic<bool> canCaptureAudio_{true};
    std::atomic<bool> needFaceDetection_{false};
    std::atomic<bool> suppressTextureZoom_{false};
    std::atomic<int> audioSource_{0};
    std::atomic<int> audioFilter_{0};

    mutable std::mutex mutex_;
    std::shared_ptr<Source> mainSource_;
    std::shared_ptr<GlobalMods> globalMods_;
    platform::Size recordingSize_;
    std::filesystem::path musicURL_;
    std::string musicName_;
    platform::MediaTime musicPosition_;
};
