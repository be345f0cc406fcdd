#pragma once

#include <cstdint>
#include <vector>

struct SwrContext;

namespace platform {

// Turns interleaved 16-bit sound of any rate and channel count into interleaved 16-bit sound of one
// rate and channel count (more channels are mixed down, one channel is spread over two).
class PcmConverter {
public:
    PcmConverter(int outputRate, int outputChannels);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    int outputRate() const { return outputRate_; }
    int outputChannels() const { return outputChannels_; }

    // Appends the converted frames to `out`; false (and nothing appended) when the input layout is
    // unusable. A change of input layout starts a new conversion (held-back samples are dropped).
    bool convert(const std::int16_t* samples, int frames, int inputRate, int inputChannels,
                 std::vector<std::int16_t>& out);
    // The same for decoded sound in any FFmpeg sample format (an AVSampleFormat value), planar or not.
    bool convertPlanes(const std::uint8_t* const* planes, int frames, int inputRate, int inputChannels,
                       int inputSampleFormat, std::vector<std::int16_t>& out);
    // Appends the samples the resampler still holds back.
    void flush(std::vector<std::int16_t>& out);
    // Forgets held-back samples (after a seek).
    void reset();

private:
    bool prepare(int inputRate, int inputChannels, int inputSampleFormat);
    void drain(const std::uint8_t* const* input, int inputFrames, std::vector<std::int16_t>& out);

    int outputRate_;
    int outputChannels_;
    int inputRate_ = 0;
    int inputChannels_ = 0;
    int inputFormat_ = -1;
    SwrContext* swr_ = nullptr;
};

} // namespace platform
