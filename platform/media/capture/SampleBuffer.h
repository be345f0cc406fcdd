#pragma once

#include "platform/foundation/MediaTime.h"
#include "platform/media/capture/CaptureTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PixelBuffer;

// One delivery of a capture output: a video frame (a pixel buffer) or a block of sound samples,
// stamped with its presentation time on the capture clock.
class SampleBuffer {
public:
    using Attachments = std::map<std::string, std::string>;

    static std::shared_ptr<SampleBuffer> video(std::shared_ptr<PixelBuffer> pixels, MediaTime presentationTime,
                                               Attachments propagatingAttachments = {});
    // Interleaved signed 16-bit samples.
    static std::shared_ptr<SampleBuffer> audio(std::vector<std::int16_t> samples, int channelCount, int sampleRate,
                                               MediaTime presentationTime);

    MediaType mediaType() const { return mediaType_; }
    MediaTime presentationTime() const { return presentationTime_; }

    // Video: the frame; nullptr for sound.
    const std::shared_ptr<PixelBuffer>& imageBuffer() const { return pixels_; }
    // Attachments that travel with the picture into a saved file (camera make and model…).
    const Attachments& propagatingAttachments() const { return attachments_; }

    // Sound.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int channelCount() const { return channelCount_; }
    int sampleRate() const { return sampleRate_; }
    int frameCount() const { return channelCount_ > 0 ? int(samples_.size()) / channelCount_ : 0; }
    MediaTime duration() const { return MediaTime::make(frameCount(), sampleRate_); }

private:
    MediaType mediaType_ = MediaType::Video;
    MediaTime presentationTime_;
    std::shared_ptr<PixelBuffer> pixels_;
    Attachments attachments_;
    std::vector<std::int16_t> samples_;
    int channelCount_ = 0;
    int sampleRate_ = 0;
};

} // namespace platform
