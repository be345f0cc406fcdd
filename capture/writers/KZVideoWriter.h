#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "capture/sources/RecordingAudioInterface.h"
#include "capture/writers/RecordingError.h"
#include "capture/writers/RecordingPauseClock.h"
#include "capture/writers/VideoWriterInterface.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/MediaTime.h"
#include "platform/media/av/AudioPlayer.h"

namespace platform {
class AssetReader;
class AssetWriter;
class GLContext;
class PcmConverter;
class SampleBuffer;
class VideoFrame;
struct Image;
}
namespace platform {
class SerialQueue;
}
class AudioFilterHandler;
class GLViewInterface;
class RecordingFramebuffer;

// Records what the render passes draw into an album movie: H.264 pictures and, unless the user chose
// no sound, AAC sound from the microphone, from music or from the movie that is the picture source,
// optionally through a voice filter. The GL view makes one writer and keeps it.
//
// States: 0 idle (done), 1 starting, 2 recording, 3 finishing. The movie is written under a temporary
// name the album ignores and moved into the album once it is complete; a failed or aborted recording
// leaves nothing behind.
//
// Threads: initializeMovieWithSize, pauseRecording and stopRecording on the main thread; setVideoFb
// and recordFrame in render passes with the GL lock held; sound on the audio queue, the render queue
// and the filter thread; abortRecording anywhere. Lock order: the GL lock before the writer's lock;
// nothing that takes the GL lock (an abort deletes the framebuffer) runs while the writer's lock is held.
class KZVideoWriter : public platform::Object,
                      public VideoWriterInterface,
                      public RecordingAudioInterface,
                      public std::enable_shared_from_this<KZVideoWriter> {
public:
    enum State { stateIdle = 0, stateStarting = 1, stateRecording = 2, stateFinishing = 3 };
    enum AudioSourceKind { audioMicrophone = 0, audioNone = 1, audioMusic = 2, audioMovie = 3 };
    static constexpr int kThumbnailMaxSide = 240;
    static constexpr double kBitsPerPixel = 11.4;

    // What the view hears about the recording's end, on the main thread (its recordingWillStop and
    // recordingDidStop clear the recording flags and the controls).
    struct StopCallbacks {
        std::function<void()> recordingWillStop;
        std::function<void()> recordingDidStop;
    };

    KZVideoWriter();
    ~KZVideoWriter() override;
    std::string className() const override { return "KZVideoWriter"; }

    bool isStarting() const override { return state_ == stateStarting; }
    bool isFinishing() const { return state_ == stateFinishing; }
    bool isDone() const { return state_ == stateIdle; }
    bool isRecording() const override { return state_ == stateRecording; }
    bool needsAudio() const override { return state_ == stateRecording; }
    bool recordingFrames() const override { return state_ == stateStarting || state_ == stateRecording; }
    int state() const { return state_; }

    // Prepares a new recording of `size` pixels (main thread).
    void initializeMovieWithSize(platform::Size size);
    void setVideoFb() override;
    void recordFrame() override;
    void processAudioSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer) override;
    void pauseRecording();
    void stopRecording();
    void abortRecording();
    // Seconds recorded so far without pauses, for the recording label.
    float recordTime() const;

    bool paused() const override;
    unsigned texture() const override;
    platform::Size size() const override { return {float(width_), float(height_)}; }
    bool hasAudioTime() const override { return audioSource_ == audioMusic; }
    platform::MediaTime audioTime() const override;
    // The average H.264 bit rate of a movie of this size.
    static double averageBitRate(int width, int height) { return double(float(width * kBitsPerPixel * height)); }

    std::shared_ptr<GLViewInterface> view() const { return view_.lock(); }
    void setView(std::weak_ptr<GLViewInterface> view);
    void setStopCallbacks(StopCallbacks callbacks);
    std::shared_ptr<platform::Image> thumbnail() const;
    void setThumbnail(std::shared_ptr<platform::Image> thumbnail);

    // The sound of the current recording (0 microphone, 1 none, 2 music, 3 the movie's own sound).
    int audioSource() const { return audioSource_; }
    // The album movie of the last finished recording; empty before and after a failed one.
    std::filesystem::path movieURL() const;
    // Where the recording is being written until it is finished.
    std::filesystem::path temporaryURL() const;
    // Whether the music is played aloud (tests and the headless tool keep it silent).
    void setMusicOutput(platform::AudioPlayer::Output output) { musicOutput_ = output; }
    // A real-time recording drops a picture while the encoder is behind, as a camera cannot wait; an
    // offline one (a headless tool, a test) waits for the encoder instead.
    void setRealTime(bool realTime) { realTime_ = realTime; }
    // Pictures the passes drew for the movie and the movie did not take (the encoder was behind, the
    // time did not increase), and pictures appended, since the recording was initialised.
    std::int64_t droppedFrameCount() const { return droppedFrames_; }
    // Of the dropped pictures, those the encoder's queue had no room for.
    std::int64_t encoderBehindFrameCount() const { return encoderBehindFrames_; }
    std::int64_t appendedFrameCount() const { return appendedFrames_; }
    // What the alert of the last recording's failure said; empty when it did not fail.
    std::string failureMessage() const;
    // Why the last saved movie could not be copied into the photo library; empty when it was, or
    // when no copy was asked for.
    std::string libraryCopyFailure() const;

    // Where a saved movie is copied into the photo library and its thumbnail made: a long movie's
    // copy must not hold up the main thread.
    static platform::SerialQueue& finishingQueue();

private:
    using Lock = std::unique_lock<std::recursive_mutex>;
    enum class FrameOutcome { Appended, Dropped, Failed };

    std::shared_ptr<platform::GLContext> glContext() const;
    bool createInvertedFb();
    bool createFinalFb();
    FrameOutcome appendFrame(platform::MediaTime time);
    void processMusic();
    bool appendAudio(const platform::SampleBuffer& buffer, platform::MediaTime time);
    void submitFiltered(const std::shared_ptr<platform::SampleBuffer>& buffer);
    void startMusic();
    void musicReady(std::uint64_t serial, std::shared_ptr<platform::AudioPlayer> player,
                    std::shared_ptr<platform::AssetReader> reader);
    void musicFailed(std::uint64_t serial, const std::string& url, const std::string& why);
    void stopMusic();
    void finishRecording();
    void finishWritingSucceeded();
    void finishWritingFailed();
    void finishSavedMovie(const std::filesystem::path& movie, bool copyToLibrary);
    void saveMovieToCameraRoll(const std::filesystem::path& movie);
    void createThumbnail(const std::filesystem::path& movie);
    void showMicrophoneNoticeOnce();
    void failRecording(const char* text, RecordingError error);
    void removeFile(const std::filesystem::path& file);
    void deleteFb();
    void dropMusic();
    void retireFilter();
    void tellView(std::function<void()> StopCallbacks::*which);
    RecordingError writerError() const;

    mutable std::recursive_mutex lock_;
    std::atomic<int> state_{stateIdle};
    std::atomic<int> audioSource_{audioMicrophone};
    int width_ = 0;
    int height_ = 0;
    int audioFilter_ = 0;
    platform::MediaTime startTime_;
    platform::MediaTime previousFrameTime_;
    RecordingPauseClock pauseClock_;
    std::filesystem::path temporaryURL_;
    std::filesystem::path movieURL_;
    std::shared_ptr<platform::AssetWriter> assetWriter_;
    std::shared_ptr<AudioFilterHandler> audioFilterHandler_;
    std::unique_ptr<platform::PcmConverter> filterInputConverter_;
    std::shared_ptr<platform::AudioPlayer> musicPlayer_;
    std::shared_ptr<platform::AssetReader> musicReader_;
    std::optional<platform::PcmBuffer> musicBuffer_;
    bool musicEndAnnounced_ = false;
    platform::AudioPlayer::Output musicOutput_ = platform::AudioPlayer::Output::Device;
    std::atomic<bool> realTime_{true};
    std::atomic<std::int64_t> droppedFrames_{0};
    std::atomic<std::int64_t> encoderBehindFrames_{0};
    std::atomic<std::int64_t> appendedFrames_{0};
    std::uint64_t recordingSerial_ = 0;

    // GL side (render queue, GL lock).
    std::unique_ptr<RecordingFramebuffer> framebuffer_;
    // The pool buffer the next picture is read into; handed over to the writer with each appended one.
    std::shared_ptr<platform::VideoFrame> pixelBuffer_;

    std::weak_ptr<GLViewInterface> view_;
    StopCallbacks stopCallbacks_;
    std::shared_ptr<platform::Image> thumbnail_;
    std::string failureMessage_;
    std::string libraryCopyFailure_;
};
