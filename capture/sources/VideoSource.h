#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "capture/sources/MicrophoneSource.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/av/AudioPlayer.h"
#include "platform/media/av/PcmBuffer.h"

namespace platform {
class AssetReader;
class VideoFrame;
}

// A movie as the live picture, looping, so that every effect works on it and a new movie of the
// effect can be recorded. Frames are decoded as BGRA and shown through the four-byte path, each when
// its time comes; frames more than 1/15 s late are skipped. When the recording's sound is the movie's
// own (audioSource 3) a player plays it, its clock paces the frames and the same sound goes to the
// movie writer as 44100 Hz mono. Times carry the length of the loops already played, so a recording
// over several loops keeps increasing times.
//
// Loading runs on "SourceHandler.startStopQueue", passes on the render queue, the pause notifications
// and start/stop on the main thread. The playback (readers and player) is replaced whole by a load and
// only touched by passes once the load has ended.
class VideoSource : public MicrophoneSource {
public:
    static constexpr double kLateFrameSeconds = 1.0 / 15;

    VideoSource();
    // A movie file (or a library item's path).
    explicit VideoSource(std::filesystem::path url);
    // A movie of the photo library, found by its identifier each time it loads.
    static std::shared_ptr<VideoSource> withAsset(std::string localIdentifier);
    ~VideoSource() override;
    std::string className() const override { return "VideoSource"; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    void loadMatrix(std::array<float, 9>& matrix, platform::Size size) override;
    void load() override;
    void loadVideo();
    void startRecording() override;
    void recordingPaused();
    void recordingUnpaused();
    void recordingWillStop();
    void start() override;
    void stop() override;
    void display() override;
    bool isVideo() const override { return true; }

    const std::filesystem::path& url() const { return url_; }
    const std::string& localIdentifier() const { return localIdentifier_; }
    platform::Size videoSourceSize() const;
    platform::AffineTransform transform() const;
    bool hasAudioTrack() const;
    bool loading() const;
    // 0 idle, 1 waiting for the reload, 2 reloaded, 3 first frame shown.
    int recordingState() const;
    platform::MediaTime pastTimeAccum() const { return pastTimeAccum_; }
    platform::MediaTime length() const;
    bool hasPlayer() const;
    // Whether the movie's sound is played aloud (tests keep it silent).
    void setAudioOutput(platform::AudioPlayer::Output output) { audioOutput_ = output; }

private:
    struct Playback;

    void sharedInit();
    void performLoad();
    double referenceTime(const Playback& playback) const;
    void takeNextVideoFrame(Playback& playback);
    void showFrame(platform::VideoFrame& frame, platform::MediaTime stamp);
    void offerSound(Playback& playback);
    void reloadIfNeeded(Playback& playback);
    std::filesystem::path moviePath() const;

    std::filesystem::path url_;
    std::string localIdentifier_;
    platform::AudioPlayer::Output audioOutput_ = platform::AudioPlayer::Output::Device;

    mutable std::mutex lock_; // the fields below up to the playback
    bool loading_ = false;
    bool paused_ = false;
    double startTime_ = 0;
    double pauseTime_ = 0;
    int recordingState_ = 0;
    bool hasAudioTrack_ = false;
    platform::Size sourceSize_;
    platform::AffineTransform transform_;
    platform::MediaTime length_ = platform::MediaTime::make(0, 600);
    std::shared_ptr<Playback> playback_;

    // Render queue only.
    platform::MediaTime pastTimeAccum_ = platform::MediaTime::make(0, 60);
    std::shared_ptr<platform::VideoFrame> videoBuffer_;
    std::optional<platform::PcmBuffer> audioBuffer_;
    std::shared_ptr<Playback> heldFrom_;

    platform::ObserverToken pausedObserver_;
    platform::ObserverToken unpausedObserver_;
    platform::ObserverToken willStopObserver_;
};
