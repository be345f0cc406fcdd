#pragma once

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/media/av/PcmBuffer.h"
#include "platform/media/av/VideoFrame.h"

namespace platform {

// Reads an imported movie or piece of music from a local file: BGRA frames of the movie's size and
// 44100 Hz 16-bit sound, each with its presentation time in seconds from the start of the file.
// Only local files in these containers are opened: QuickTime/MP4/M4A, MP3, WAV, AAC (ADTS),
// Matroska/WebM, Ogg and FLAC. A broken or hostile file ends in the Failed status with an error,
// never a crash or an endless loop.
class AssetReader {
public:
    enum class Status { Unknown, Reading, Completed, Failed, Cancelled };
    struct TimeRange {
        double start = 0;
        double duration = std::numeric_limits<double>::infinity();
    };
    static constexpr int kAudioSampleRate = 44100;

    // A plain path or a file: URL; nullptr with `error` ("AssetReader: …") when refused or unreadable.
    static std::unique_ptr<AssetReader> open(const std::string& pathOrUrl, std::string& error);
    ~AssetReader();
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    // What the file holds.
    double duration() const;
    int videoTrackCount() const;
    int audioTrackCount() const;
    // The first picture track's size as stored, before its transform.
    int naturalWidth() const;
    int naturalHeight() const;
    // The picture track's display matrix (a, b, c, d, tx, ty); identity without one.
    AffineTransform preferredTransform() const;
    // The turn the display matrix applies, in degrees clockwise as seen with rows top first: 90 for a
    // movie filmed with a phone upright (b = 1, c = -1); 0 without a matrix.
    double rotationDegrees() const;
    double nominalFrameRate() const;
    std::string containerName() const;
    // When the movie was recorded, as its container says ("creation_time"); nullopt without one.
    std::optional<std::chrono::system_clock::time_point> creationTime() const;

    // Outputs, chosen before startReading: the first picture track and the first sound track.
    bool addVideoOutput();
    // One or two channels.
    bool addAudioOutput(int channels);
    void setTimeRange(TimeRange range);

    bool startReading();
    // The next frame (from a pool of reused frames), nullptr at the end of the range or on failure.
    std::shared_ptr<VideoFrame> copyNextVideoFrame();
    // The next sound, std::nullopt at the end of the range or on failure.
    std::optional<PcmBuffer> copyNextAudioBuffer();
    // Continues reading from `seconds` (the range's end still holds); the next frame is the one
    // showing at that time, the next sound starts there.
    bool seek(double seconds);
    void cancelReading();

    Status status() const;
    std::string error() const;

private:
    struct Demuxer;
    AssetReader();
    std::unique_ptr<Demuxer> demuxer_;
};

} // namespace platform
