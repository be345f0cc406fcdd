#pragma once

#include <complex>
#include <vector>

// Pitch shifting with a phase vocoder over a short-time Fourier transform: the output is the input,
// delayed by frameSize - frameSize / oversampling samples, with every frequency times the factor and the
// duration unchanged.

// What a stream of calls carries from one block of samples to the next. A fresh state starts silent;
// one state belongs to one recording.
struct PitchShiftState {
    int frameSize = 0;
    int oversampling = 0;
    int queuePosition = 0;
    std::vector<float> inputQueue;
    std::vector<float> outputQueue;
    std::vector<std::complex<float>> work;
    std::vector<double> lastPhase;
    std::vector<double> sumPhase;
    std::vector<float> accumulator;
    std::vector<float> analysisMagnitude;
    std::vector<float> analysisFrequency;
    std::vector<float> synthesisMagnitude;
    std::vector<float> synthesisFrequency;
};

// Shifts `count` samples from `input` into `output` (which may be the same array). frameSize is a power
// of two of at least 4 that oversampling divides; other settings copy the input unchanged.
void pitch_shift(PitchShiftState& state, float factor, long count, int frameSize, int oversampling,
                 float sampleRate, const float* input, float* output);

// In-place FFT of n complex values (n a power of two): sign -1 forward, +1 inverse, never scaled.
void pitch_shift_fft(std::complex<float>* data, int n, int sign);
