/*
 * Converts sound through a libswresample context that is built on demand and kept between calls,
 * so that consecutive blocks join without a break. convert and convertPlanes go through prepare,
 * which reuses or rebuilds the context for the input layout, and drain, which appends the result.
 * Sound that already has the output layout is copied without a context.
 */
#include "platform/media/av/PcmConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace platform {

namespace {
constexpr int kMaxChannels = 16;
constexpr int kMaxRate = 768000;
} // namespace

PcmConverter::PcmConverter(int outputRate, int outputChannels)
    : outputRate_(outputRate), outputChannels_(outputChannels) {}

PcmConverter::~PcmConverter() { swr_free(&swr_); }

void PcmConverter::reset() {
    swr_free(&swr_);
    inputRate_ = 0;
    inputChannels_ = 0;
    inputFormat_ = -1;
}

bool PcmConverter::prepare(int inputRate, int inputChannels, int inputSampleFormat) {
    if (inputRate <= 0 || inputRate > kMaxRate || inputChannels <= 0 || inputChannels > kMaxChannels) return false;
    if (inputSampleFormat < 0 || inputSampleFormat >= AV_SAMPLE_FMT_NB) return false;
    // The same layout keeps the context and the samples held back in it; a new one would lose them
    // at every block.
    if (inputRate == inputRate_ && inputChannels == inputChannels_ && inputSampleFormat == inputFormat_ && swr_)
        return true;
    // Clearing the remembered layout first means that a failure below leaves nothing the next call
    // could take for a match.
    reset();
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, inputChannels);
    av_channel_layout_default(&outLayout, outputChannels_);
    int result = swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_S16, outputRate_, &inLayout,
                                     AVSampleFormat(inputSampleFormat), inputRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (result < 0 || swr_init(swr_) < 0) {
        swr_free(&swr_);
        return false;
    }
    inputRate_ = inputRate;
    inputChannels_ = inputChannels;
    inputFormat_ = inputSampleFormat;
    return true;
}

void PcmConverter::drain(const std::uint8_t* const* input, int inputFrames, std::vector<std::int16_t>& out) {
    // This is an upper bound, counting held-back samples too. `out` grows by it and is then cut to
    // what was made: for two channels, a capacity of 1000 and 940 frames made leave 1880 new
    // samples. A failed conversion makes a negative count and leaves `out` at its old length.
    int capacity = swr_get_out_samples(swr_, inputFrames);
    if (capacity <= 0) return;
    std::size_t start = out.size();
    out.resize(start + std::size_t(capacity) * std::size_t(outputChannels_));
    std::uint8_t* destination = reinterpret_cast<std::uint8_t*>(out.data() + start);
    int made = swr_convert(swr_, &destination, capacity, const_cast<const std::uint8_t**>(input), inputFrames);
    out.resize(start + std::size_t(made > 0 ? made : 0) * std::size_t(outputChannels_));
}

bool PcmConverter::convert(const std::int16_t* samples, int frames, int inputRate, int inputChannels,
                           std::vector<std::int16_t>& out) {
    if (frames < 0 || (frames > 0 && !samples)) return false;
    // The plain copy is taken only while no context is open. Once one exists, matching input goes
    // through prepare as well, until reset frees it.
    if (inputRate == outputRate_ && inputChannels == outputChannels_ && !swr_) {
        out.insert(out.end(), samples, samples + std::size_t(frames) * std::size_t(inputChannels));
        return true;
    }
    // Interleaved sound has a single plane, so the address of this one pointer serves as the plane
    // array.
    const std::uint8_t* input = reinterpret_cast<const std::uint8_t*>(samples);
    return convertPlanes(&input, frames, inputRate, inputChannels, AV_SAMPLE_FMT_S16, out);
}

bool PcmConverter::convertPlanes(const std::uint8_t* const* planes, int frames, int inputRate, int inputChannels,
                                 int inputSampleFormat, std::vector<std::int16_t>& out) {
    if (frames < 0 || (frames > 0 && !planes)) return false;
    if (!prepare(inputRate, inputChannels, inputSampleFormat)) return false;
    // Zero frames stop here, because drain with a null input and no frames means a flush.
    if (frames > 0) drain(planes, frames, out);
    return true;
}

void PcmConverter::flush(std::vector<std::int16_t>& out) {
    if (swr_) drain(nullptr, 0, out);
}

} // namespace platform
