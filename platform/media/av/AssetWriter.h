#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/MediaTime.h"
#include "platform/media/av/VideoFrame.h"

struct AVFrame;

namespace platform {

class SerialQueue;
class VideoFramePool;

// Writes a QuickTime movie: one H.264 video track and, when asked, one AAC track (44100 Hz,
// 128000 bit/s, mono or stereo). A frame appended by reference is converted to YUV on the appending
// thread; a frame handed over is converted on the writer's own thread, where every frame is encoded
// and muxed, so handing over costs the appending thread nothing but the queueing.
//
// Times: the session starts at a source time; every appended time is on the same source clock and
// is written relative to the session start. Video times must increase strictly: an equal or earlier
// frame is refused (and said so in lastRefusal()), the writer carries on.
//
// Sizes: H.264 in 4:2:0 needs even sizes. An odd width or height is written one pixel smaller (the
// last column or row is left out); width() and height() stay what the caller asked for, encodedWidth()
// and encodedHeight() tell what the movie holds.
class AssetWriter {
public:
    enum class Status { Unknown, Writing, Completed, Failed, Cancelled };
    enum class AppendResult { Appended, Refused, Failed };

    struct VideoSettings {
        int width = 0;
        int height = 0;
        double averageBitRate = 0; // bits per second
        VideoFrame::Format sourceFormat = VideoFrame::Format::BGRA;
        int nominalFrameRate = 30;
    };
    struct AudioSettings {
        int channels = 2; // 1 (mono) or 2 (stereo)
    };
    static constexpr int kAudioSampleRate = 44100;
    static constexpr int kAudioBitRate = 128000;

    // The writer for `path`; nothing is created on disk before startWriting().
    AssetWriter(std::filesystem::path path, VideoSettings video, std::optional<AudioSettings> audio);
    // A writer still writing is cancelled: its half-written file is deleted.
    ~AssetWriter();
    AssetWriter(const AssetWriter&) = delete;
    AssetWriter& operator=(const AssetWriter&) = delete;

    const std::filesystem::path& path() const { return path_; }
    int width() const { return video_.width; }
    int height() const { return video_.height; }
    int encodedWidth() const;
    int encodedHeight() const;
    bool hasAudio() const { return audio_.has_value(); }
    int audioChannels() const { return audio_ ? audio_->channels : 0; }

    // Frames of the video size in the source format, reused; fill one and append it.
    VideoFramePool& pixelBufferPool();

    // The part of starting that takes long: opens the encoders and the colour converter and fills
    // the frame pool. Creates nothing on disk and may run on any thread, once; a recording calls it
    // ahead, so the pass that draws its first picture does not open an encoder. False when an
    // encoder cannot be opened (startWriting then fails with the reason) or the writer was cancelled.
    bool prepare();
    // Creates the file, opens the encoders unless prepare() did, and writes the header; the
    // movie's creation time is now. False with error() on failure.
    bool startWriting();
    // Source time that becomes time zero of the movie; without it the first appended frame starts it.
    void startSession(double sourceTime);
    void startSession(MediaTime sourceTime) { startSession(sourceTime.seconds()); }
    bool sessionStarted() const;

    // False while the encoder thread is behind (the caller drops the frame, as with a real-time input).
    bool isReadyForMoreVideoData() const;
    bool isReadyForMoreAudioData() const;
    // Blocks until the encoder thread has room for another frame (offline recording, where no frame
    // may be dropped); false when the writer is not writing.
    bool waitUntilReadyForMoreVideoData();
    // The same for sound, for a producer that may wait (a filter thread); false when the writer is not
    // writing or has no sound track.
    bool waitUntilReadyForMoreAudioData();

    // At most this many frames wait for the encoder; isReadyForMoreVideoData() is false while they do.
    // Handed over, they wait as they came: at 1280 x 720 in four bytes, 29.5 MB at most.
    static constexpr int kMaxPendingVideoFrames = 8;
    // Frames prepare() puts in the pool: the one a pass reads into and those the encoder's thread
    // usually has in hand, so a recording allocates none unless its encoder falls well behind.
    static constexpr int kPreparedVideoFrames = 4;

    AppendResult appendPixelBuffer(const VideoFrame& frame, double presentationTime);
    AppendResult appendPixelBuffer(const VideoFrame& frame, MediaTime presentationTime);
    AppendResult appendPixelBuffer(const VideoFrame& frame, std::int64_t value, std::int32_t timescale) {
        return appendPixelBuffer(frame, MediaTime::make(value, timescale));
    }
    // Hands the frame over: the writer keeps it until its thread has converted it, and the caller
    // must not write into it again (a frame of pixelBufferPool(), let go after appending, goes back
    // to the pool once converted). Refused, the frame is the caller's again.
    AppendResult appendHandedOverPixelBuffer(std::shared_ptr<const VideoFrame> frame, MediaTime presentationTime);

    // Interleaved 16-bit sound of any rate and channel count, converted to the track's layout. Sound
    // overlapping what was already written is trimmed; a gap is filled with silence; a buffer not
    // later than the previous one is refused.
    AppendResult appendAudio(const std::int16_t* samples, int frames, int sampleRate, int channels,
                             double presentationTime);
    AppendResult appendAudio(const std::int16_t* samples, int frames, int sampleRate, int channels,
                             MediaTime presentationTime) {
        return appendAudio(samples, frames, sampleRate, channels, presentationTime.seconds());
    }

    // Flushes the encoders and writes the index on the writer's thread; `completion` runs on `queue`
    // (on the writer's thread when there is none) once the status is Completed or Failed. The file
    // stays where it is in both cases; a failed one is the caller's to remove (cancelWriting does it).
    void finishWriting(std::function<void()> completion, std::shared_ptr<SerialQueue> queue = nullptr);
    // Stops at once, closes and deletes the file.
    void cancelWriting();

    Status status() const;
    // What failed, starting with "AssetWriter: ", empty when nothing did.
    std::string error() const;
    // The POSIX errno behind the failure when there is one (ENOSPC when the disk is full), else 0.
    int errorCode() const;
    // The system's own words for errorCode() ("No space left on device"), empty without one.
    std::string failureReason() const;
    // Why the last append was refused (not writing, no audio track, time not increasing, …).
    std::string lastRefusal() const;

    std::int64_t appendedVideoFrames() const;

private:
    struct Engine;
    std::string openEncoders();
    AppendResult admitVideoFrame(const VideoFrame& frame, double presentationTime, std::int64_t& tick);
    AppendResult queueVideoFrame(AVFrame* converted, std::shared_ptr<const VideoFrame> handedOver, std::int64_t tick);
    AppendResult giveBackVideoPlace(bool conversionFailed);
    std::filesystem::path path_;
    VideoSettings video_;
    std::optional<AudioSettings> audio_;
    std::unique_ptr<VideoFramePool> pool_;
    std::unique_ptr<Engine> engine_;
};

} // namespace platform
