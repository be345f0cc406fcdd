#pragma once

#include "capture/audio/Fft.h"
#include "capture/audio/WaveFile.h"

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

class VocoderStream;

// The robot voice: the spectral envelope of the modulator (the voice), band by band and window by
// window, imposed on a carrier sound read in a loop.

struct VocoderParameters {
    std::string carrierPath;
    int bandCount = 16;
    bool normalize = true; // divide each band of the carrier by its own magnitude
    double volume = 1.0;
    int windowLength = 2048;
    int overlap = 1024;
};

// Everything one vocoder run works with.
struct Vocoder {
    VocoderParameters parameters;

    WaveFilePtr carrier;
    WaveFormatDescription carrierFormat;
    int carrierMaximum = 0;
    int modulatorMaximum = 0;
    int outputMaximum = 0;
    int modulatorRate = 0;

    std::vector<std::int16_t> modulatorSamples;
    std::vector<std::int16_t> carrierSamples;
    std::vector<std::int16_t> outputA;
    std::vector<std::int16_t> outputB;
    std::vector<double> modulatorReals;
    std::vector<std::complex<double>> carrierSpectrum;
    std::vector<std::complex<double>> outputSpectrum;
    FftTables tables;
    FftTables halfTables;
};

// Opens the carrier and sets the sample limits and the modulator rate (44100). False, with a message,
// when the carrier cannot be read, is not mono, is not 8- or 16-bit or holds no samples.
bool vocoder_open_carrier(Vocoder& vocoder);
// The window length for a rate: the largest power of two not above rate / 15.
int vocoder_window_length(int rate);
// Runs until the modulator stream ends, writing the output over the stream; frees the buffers.
// False, doing nothing, with a message, when the carrier is not open or the parameters do not fit.
bool vocoder_process(Vocoder& vocoder, VocoderStream& stream);
void vocoder_free_buffers(Vocoder& vocoder);

// Fills `count` carrier samples, rewinding whenever the carrier ends. A carrier that delivers nothing
// even from its start is zero-filled and answers false.
bool read_carrier_looping(Vocoder& vocoder, std::int16_t* destination, std::size_t count);
// Vocodes the current modulator and carrier windows into the output spectrum (then time domain).
void vocode_window(Vocoder& vocoder);
// The output spectrum's real parts as 16-bit samples: times the volume, clamped to [-1, 1].
void store_output_samples(const Vocoder& vocoder, std::int16_t* destination);
