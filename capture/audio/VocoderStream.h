#pragma once

#include <cstddef>
#include <cstdint>

// Where the vocoder takes its modulator from and puts its output: a byte stream of 16-bit samples.
class VocoderStream {
public:
    virtual ~VocoderStream() = default;
    // Up to `length` bytes into `destination`; 0 once the stream has ended.
    virtual std::size_t readBuffer(void* destination, std::size_t length) = 0;
    // Takes up to `length` bytes from `source`; 0 once there is no room left for output.
    virtual std::size_t writeBuffer(const void* source, std::size_t length) = 0;
};

// Reads until `count` samples are in or the stream ends; answers the samples obtained.
std::size_t vocoder_read_modulator(VocoderStream& stream, std::int16_t* destination, std::size_t count);
// Writes until every sample is taken or the stream takes no more; answers the samples taken.
std::size_t vocoder_write_output(VocoderStream& stream, const std::int16_t* samples, std::size_t count);
