#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Interleaved signed 16-bit sound with its rate, channel count and the time of its first sample.
struct PcmBuffer {
    std::vector<std::int16_t> samples;
    int sampleRate = 44100;
    int channels = 1;
    double presentationTime = 0;

    std::size_t frameCount() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double duration() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0.0; }
};

} // namespace platform
