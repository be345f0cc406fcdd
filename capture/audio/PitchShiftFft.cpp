/*
 * Computes an in-place radix-2 FFT on single-precision data, first permuting the values, then
 * combining ever longer sub-transforms.
 */
#include "capture/audio/PitchShift.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

void reorderByBitReversal(std::complex<float>* data, int n) {
    // j counts in bit-reversed order, for n = 8 as 4, 2, 6, 1, 5, 3, 7; testing i < j swaps each
    // pair once.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
}

} // namespace

// Decimation in time: bit-reversed order in, then butterflies of growing span.
void pitch_shift_fft(std::complex<float>* data, int n, int sign) {
    reorderByBitReversal(data, n);
    for (int half = 1; half < n; half *= 2) {
        const std::complex<double> step(std::cos(std::numbers::pi / half), sign * std::sin(std::numbers::pi / half));
        // Kept in double because repeated multiplication by step would pile up float rounding.
        std::complex<double> twiddle(1, 0);
        for (int j = 0; j < half; ++j) {
            const auto w = std::complex<float>(twiddle);
            for (int i = j; i < n; i += 2 * half) {
                const std::complex<float> t = data[i + half] * w;
                data[i + half] = data[i] - t;
                data[i] += t;
            }
            twiddle *= step;
        }
    }
}
