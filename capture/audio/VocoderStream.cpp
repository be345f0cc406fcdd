/*
 * Moves 16-bit samples through the byte-based buffers of a VocoderStream, repeating calls because
 * one may transfer less than asked. Both functions return the number of whole samples moved, so a
 * count below the request signals that the stream ran out.
 */
#include "capture/audio/VocoderStream.h"

std::size_t vocoder_read_modulator(VocoderStream& stream, std::int16_t* destination, std::size_t count) {
    auto* bytes = reinterpret_cast<unsigned char*>(destination);
    const std::size_t wanted = count * sizeof(std::int16_t);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t read = stream.readBuffer(bytes + got, wanted - got);
        got += read;
        // An empty read has to end the loop, which would otherwise never finish.
        if (read < sizeof(std::int16_t))
            break;
    }
    return got / sizeof(std::int16_t);
}

std::size_t vocoder_write_output(VocoderStream& stream, const std::int16_t* samples, std::size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    const std::size_t total = count * sizeof(std::int16_t);
    std::size_t taken = 0;
    while (taken < total) {
        const std::size_t written = stream.writeBuffer(bytes + taken, total - taken);
        if (written == 0)
            break; // no received buffer left to overwrite
        taken += written;
    }
    return taken / sizeof(std::int16_t);
}
