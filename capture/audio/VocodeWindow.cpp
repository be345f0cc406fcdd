/*
 * Vocodes one window: both inputs are scaled to about [-1, 1] and transformed, each carrier band
 * is multiplied by the modulator's strength in that band, and the result is transformed back.
 * vocode_window leaves time-domain values in outputSpectrum, which store_output_samples then turns
 * into 16-bit samples. The buffers and FFT tables must already be sized for windowLength.
 */
#include "capture/audio/Vocoder.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands in for a carrier band without energy, so that the band stays silent instead of dividing by 0.
constexpr double kSilentBandDivisor = 0.0001;

void convertWindow(Vocoder& v, int n) {
    for (int i = 0; i < n; ++i) {
        v.modulatorReals[std::size_t(i)] = double(v.modulatorSamples[std::size_t(i)]) / v.modulatorMaximum;
        v.carrierSpectrum[std::size_t(i)] = {double(v.carrierSamples[std::size_t(i)]) / v.carrierMaximum, 0.0};
    }
}

// One band: `width` low bins from `low` upwards and as many mirrored bins from `high` downwards.
void shapeBand(Vocoder& v, int low, int high, int width) {
    double modulatorSum = 0;
    double carrierSum = 0;
    for (int b = 0; b < width; ++b) {
        // The modulator's magnitudes are one-sided and already doubled, while the carrier has a
        // full spectrum; its sum therefore takes in both halves.
        modulatorSum += v.modulatorReals[std::size_t(low + b)];
        carrierSum += std::abs(v.carrierSpectrum[std::size_t(low + b)]) +
                      std::abs(v.carrierSpectrum[std::size_t(high - b)]);
    }
    double divisor = v.parameters.normalize ? carrierSum : 1.0;
    if (divisor == 0)
        divisor = kSilentBandDivisor;
    const double gain = modulatorSum / divisor;
    for (int b = 0; b < width; ++b) {
        v.outputSpectrum[std::size_t(low + b)] = v.carrierSpectrum[std::size_t(low + b)] * gain;
        v.outputSpectrum[std::size_t(high - b)] = v.carrierSpectrum[std::size_t(high - b)] * gain;
    }
}

} // namespace

void vocode_window(Vocoder& v) {
    const int n = v.parameters.windowLength;
    const int bands = v.parameters.bandCount;
    convertWindow(v, n);
    fft_real_magnitudes(v.modulatorReals.data(), n, &v.halfTables);
    fft_complex(v.carrierSpectrum.data(), n, &v.tables);
    // Dividing by n here is the only scaling of the round trip, so the inverse at the end needs
    // none.
    fft_scale(v.carrierSpectrum.data(), n);

    std::fill(v.outputSpectrum.begin(), v.outputSpectrum.end(), std::complex<double>{});
    const int width = n / (2 * bands);
    int low = 0;
    int high = n - 1;
    for (int band = 0; band < bands; ++band) {
        // The last band takes the bins left over by the division: with n = 2048 and 15 bands,
        // width is 68 and the last band gets 1024 - 14 * 68 = 72.
        const int bandWidth = band == bands - 1 ? n / 2 - (bands - 1) * width : width;
        shapeBand(v, low, high, bandWidth);
        low += width;
        high -= width;
    }
    fft_inverse(v.outputSpectrum.data(), n, &v.tables);
}

void store_output_samples(const Vocoder& v, std::int16_t* destination) {
    const int n = v.parameters.windowLength;
    for (int i = 0; i < n; ++i) {
        const double value = v.outputSpectrum[std::size_t(i)].real() * v.parameters.volume;
        // NaN would pass through clamp and has no valid integer conversion, so non-finite values
        // become silence.
        const double x = std::isfinite(value) ? std::clamp(value, -1.0, 1.0) : 0.0;
        destination[i] = std::int16_t(x * v.outputMaximum);
    }
}
