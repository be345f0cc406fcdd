/*
 * Runs the vocoder over a stream in overlapping windows. vocoder_open_carrier has to succeed
 * first, as it sets the sample limits that the window code divides by. Each round then reads fresh
 * modulator and carrier samples behind the kept overlap, vocodes the window, blends its start with
 * the end of the previous output and writes all but the last `overlap` samples. Those wait for the
 * next window, or are written when the modulator ends.
 */
#include "capture/audio/Vocoder.h"

#include "capture/audio/AudioMessages.h"
#include "capture/audio/VocoderStream.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kModulatorRate = 44100;
constexpr int kStreamSampleMaximum = 32767; // modulator and output travel as 16-bit samples

// A power of two is needed by the FFT, a positive overlap by the division in crossFade, an overlap
// below n so that each window brings new samples, and the last test gives each band at least one
// bin.
bool parametersFit(const VocoderParameters& p) {
    const int n = p.windowLength;
    return n >= 4 && (n & (n - 1)) == 0 && p.overlap > 0 && p.overlap < n && p.bandCount >= 1 &&
           n / (2 * p.bandCount) >= 1;
}

void allocateBuffers(Vocoder& v) {
    const auto n = std::size_t(v.parameters.windowLength);
    v.modulatorSamples.assign(n, 0);
    v.carrierSamples.assign(n, 0);
    v.outputA.assign(n, 0);
    v.outputB.assign(n, 0);
    v.modulatorReals.assign(n, 0);
    v.carrierSpectrum.assign(n, {});
    v.outputSpectrum.assign(n, {});
    v.tables = fft_make_tables(int(n));
    v.halfTables = fft_make_tables(int(n / 2));
}

// Reads `count` modulator samples at `offset`, zero-filling a shortfall; answers how many came.
std::size_t readModulator(Vocoder& v, VocoderStream& stream, std::size_t offset, std::size_t count) {
    std::int16_t* destination = v.modulatorSamples.data() + offset;
    const std::size_t got = vocoder_read_modulator(stream, destination, count);
    std::fill(destination + got, destination + count, std::int16_t(0));
    return got;
}

// The last `overlap` samples of both inputs become the first of the next window.
void keepOverlap(Vocoder& v) {
    const long overlap = v.parameters.overlap;
    std::copy(v.modulatorSamples.end() - overlap, v.modulatorSamples.end(), v.modulatorSamples.begin());
    std::copy(v.carrierSamples.end() - overlap, v.carrierSamples.end(), v.carrierSamples.begin());
}

// Fades linearly from the previous window's tail to the new window's head. With overlap 1024,
// sample 0 is wholly the previous one and sample 256 is a quarter new and three quarters previous.
void crossFade(std::vector<std::int16_t>& next, const std::vector<std::int16_t>& previous, int n, int overlap) {
    for (int j = 0; j < overlap; ++j) {
        const double faded = double(next[std::size_t(j)]) * j / overlap +
                             double(previous[std::size_t(n - overlap + j)]) * (overlap - j) / overlap;
        next[std::size_t(j)] = std::int16_t(faded);
    }
}

} // namespace

int vocoder_window_length(int rate) {
    // For 44100, 44100 / 15 = 2940, whose highest set bit is bit 11, so the window is 2048.
    return int_pow(2, floor_log2(rate / 15));
}

bool vocoder_open_carrier(Vocoder& v) {
    v.carrier = wave_open(v.parameters.carrierPath.c_str(), v.carrierFormat);
    if (!v.carrier)
        return false;
    if (v.carrierFormat.channels != 1) {
        report_message("carrier must be mono (1 channel)");
        // Dropping the carrier on each rejection makes a later vocoder_process refuse to run.
        v.carrier.reset();
        return false;
    }
    if (v.carrierFormat.bits != 8 && v.carrierFormat.bits != 16) {
        report_message("vocoder: carrier must have 8 or 16 bits per sample");
        v.carrier.reset();
        return false;
    }
    if (v.carrierFormat.frames == 0) {
        report_message("vocoder: carrier holds no samples");
        v.carrier.reset();
        return false;
    }
    // The largest positive sample: 127 for 8 bits, 32767 for 16.
    v.carrierMaximum = int_pow(2, v.carrierFormat.bits - 1) - 1;
    v.modulatorMaximum = kStreamSampleMaximum;
    v.outputMaximum = kStreamSampleMaximum;
    v.modulatorRate = kModulatorRate;
    return true;
}

void vocoder_free_buffers(Vocoder& v) {
    v.modulatorSamples = {};
    v.carrierSamples = {};
    v.outputA = {};
    v.outputB = {};
    v.modulatorReals = {};
    v.carrierSpectrum = {};
    v.outputSpectrum = {};
    v.tables = {};
    v.halfTables = {};
}

bool read_carrier_looping(Vocoder& v, std::int16_t* destination, std::size_t count) {
    if (count == 0)
        return true;
    std::size_t filled = 0;
    bool justRewound = false;
    while (v.carrier && filled < count) {
        const std::size_t got = wave_read(*v.carrier, destination + filled, count - filled);
        filled += got;
        if (filled == count)
            return true;
        // One empty read is normal when the last call stopped exactly at the carrier's end. An
        // empty read after a rewind means there is nothing to loop, and going on would never
        // finish.
        if (got == 0 && justRewound)
            break;
        if (!wave_seek(*v.carrier, 0))
            break;
        justRewound = true;
    }
    std::fill(destination + filled, destination + count, std::int16_t(0));
    report_message("vocoder: carrier delivers no samples");
    return false;
}

bool vocoder_process(Vocoder& v, VocoderStream& stream) {
    if (!v.carrier || !parametersFit(v.parameters)) {
        report_message("vocoder: no carrier or unusable window settings");
        return false;
    }
    const int n = v.parameters.windowLength;
    const int overlap = v.parameters.overlap;
    const auto fresh = std::size_t(n - overlap);
    allocateBuffers(v);

    // The first window has no predecessor, so it is read in full and written without a cross-fade.
    readModulator(v, stream, 0, std::size_t(n));
    read_carrier_looping(v, v.carrierSamples.data(), std::size_t(n));
    vocode_window(v);
    store_output_samples(v, v.outputA.data());
    vocoder_write_output(stream, v.outputA.data(), fresh);
    keepOverlap(v);

    std::vector<std::int16_t>* previous = &v.outputA;
    std::vector<std::int16_t>* next = &v.outputB;
    // A partly filled read still makes a window, padded with zeros; only a read without samples
    // ends the loop.
    while (readModulator(v, stream, std::size_t(overlap), fresh) > 0) {
        read_carrier_looping(v, v.carrierSamples.data() + overlap, fresh);
        vocode_window(v);
        store_output_samples(v, next->data());
        // Has to come before the write, which sends out the blended head, and before the swap,
        // while previous still holds the older window.
        crossFade(*next, *previous, n, overlap);
        vocoder_write_output(stream, next->data(), fresh);
        keepOverlap(v);
        std::swap(previous, next);
    }
    // After the swap, previous is the last window made; its tail has no successor to blend with
    // and goes out as it is.
    vocoder_write_output(stream, previous->data() + fresh, std::size_t(overlap));
    vocoder_free_buffers(v);
    return true;
}
