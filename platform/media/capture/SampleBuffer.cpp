/*
 * Builds the two kinds of sample buffer by filling in the fields of one kind and leaving the
 * others at their defaults, so a video sample has a frame count of 0 and a sound sample a null
 * image buffer.
 */
#include "platform/media/capture/SampleBuffer.h"

#include "platform/media/capture/PixelBuffer.h"

namespace platform {

std::shared_ptr<SampleBuffer> SampleBuffer::video(std::shared_ptr<PixelBuffer> pixels, MediaTime presentationTime,
                                                  Attachments propagatingAttachments)
{
    auto buffer = std::make_shared<SampleBuffer>();
    buffer->mediaType_ = MediaType::Video;
    buffer->pixels_ = std::move(pixels);
    buffer->presentationTime_ = presentationTime;
    buffer->attachments_ = std::move(propagatingAttachments);
    return buffer;
}

std::shared_ptr<SampleBuffer> SampleBuffer::audio(std::vector<std::int16_t> samples, int channelCount,
                                                  int sampleRate, MediaTime presentationTime)
{
    auto buffer = std::make_shared<SampleBuffer>();
    buffer->mediaType_ = MediaType::Audio;
    buffer->samples_ = std::move(samples);
    // frameCount() divides by this: 2048 samples on 2 channels are 1024 frames.
    buffer->channelCount_ = channelCount;
    buffer->sampleRate_ = sampleRate;
    buffer->presentationTime_ = presentationTime;
    return buffer;
}

} // namespace platform
