/*
 * Computes power-of-two Fourier transforms in place, using cosine, sine and bit-reversal tables
 * that a caller can build once and pass in again. Forward and inverse share one routine and differ
 * only in the sign of the sine. The real-input version packs its samples into a complex sequence
 * of half the length, transforms that and separates the result into magnitudes.
 */
#include "capture/audio/Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Decimation in frequency: natural order in, bit-reversed order out, then put back in natural order.
void transform(std::complex<double>* data, int n, const FftTables& tables, double sineSign) {
    // Span halves as stride doubles, so their product stays n / 2 and the table index stays below
    // n / 2. For n = 8 the spans are 4, 2, 1 with strides 1, 2, 4.
    for (int span = n / 2, stride = 1; span >= 1; span /= 2, stride *= 2) {
        for (int start = 0; start < n; start += 2 * span) {
            for (int j = 0; j < span; ++j) {
                const int t = j * stride;
                const std::complex<double> twiddle(tables.cosines[t], -sineSign * tables.sines[t]);
                const std::complex<double> a = data[start + j];
                const std::complex<double> b = data[start + j + span];
                data[start + j] = a + b;
                data[start + j + span] = (a - b) * twiddle;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const int j = tables.bitReversed[i];
        // Swapping only when i < j exchanges each pair once; without the test the second visit
        // would undo the first.
        if (i < j)
            std::swap(data[i], data[j]);
    }
}

bool transformWithTables(std::complex<double>* data, int n, const FftTables* tables, double sineSign) {
    if (!isPowerOfTwo(n) || !data)
        return false;
    // Tables built for another length are not used; a temporary set is made for this call instead,
    // which costs time but gives the same result.
    if (tables && tables->n == n) {
        transform(data, n, *tables, sineSign);
    } else {
        const FftTables own = fft_make_tables(n);
        transform(data, n, own, sineSign);
    }
    return true;
}

} // namespace

FftTables fft_make_tables(int n) {
    FftTables tables;
    if (!isPowerOfTwo(n))
        return tables;
    tables.n = n;
    tables.cosines.resize(std::size_t(n));
    tables.sines.resize(std::size_t(n));
    tables.bitReversed.resize(std::size_t(n));
    const int bits = floor_log2(n);
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * std::numbers::pi * i / n;
        tables.cosines[std::size_t(i)] = std::cos(angle);
        tables.sines[std::size_t(i)] = std::sin(angle);
        tables.bitReversed[std::size_t(i)] = bit_reverse(i, bits);
    }
    return tables;
}

bool fft_complex(std::complex<double>* data, int n, const FftTables* tables) {
    return transformWithTables(data, n, tables, 1.0);
}

bool fft_inverse(std::complex<double>* data, int n, const FftTables* tables) {
    // Leaves the result unscaled: a forward and an inverse transform together multiply the data by
    // n, which fft_scale divides out.
    return transformWithTables(data, n, tables, -1.0);
}

void fft_scale(std::complex<double>* data, int n) {
    for (int i = 0; i < n; ++i)
        data[i] /= double(n);
}

bool fft_real_magnitudes(double* data, int n, const FftTables* halfTables) {
    if (!data || n < 2 || !isPowerOfTwo(n))
        return false;
    const int half = n / 2;
    std::vector<std::complex<double>> z(static_cast<std::size_t>(half));
    // Even samples become real parts and odd samples imaginary parts. The tables passed in must
    // therefore be for n / 2 to be used.
    for (int j = 0; j < half; ++j)
        z[std::size_t(j)] = {data[2 * j], data[2 * j + 1]};
    fft_complex(z.data(), half, halfTables);

    // Split the packed transform into the spectrum of the real sequence:
    // X[k] = (Z[k] + conj Z[h-k]) / 2 - i/2 e^(-2 pi i k / n) (Z[k] - conj Z[h-k]).
    data[0] = (z[0].real() + z[0].imag()) / n;
    // Held back until after the loop. Like data[0], it keeps its sign, as no absolute value is
    // taken.
    const double nyquist = (z[0].real() - z[0].imag()) / n;
    for (int k = 1; k < half; ++k) {
        const std::complex<double> a = z[std::size_t(k)];
        const std::complex<double> b = std::conj(z[std::size_t(half - k)]);
        const std::complex<double> twiddle = std::polar(1.0, -2 * std::numbers::pi * k / n);
        const std::complex<double> x = (a + b) * 0.5 - std::complex<double>(0, 0.5) * twiddle * (a - b);
        // The factor 2 / n makes a cosine of amplitude A that falls exactly on bin k read as A,
        // since it contributes A * n / 2 there. Results fill indices 0 to n / 2; the entries above
        // keep their input samples.
        data[k] = std::abs(x) * 2 / n;
    }
    data[half] = nyquist;
    return true;
}

// Only the lowest `bits` bits take part: 3 with three bits is 011, which becomes 110, or 6.
int bit_reverse(int i, int bits) {
    int reversed = 0;
    for (int b = 0; b < bits; ++b) {
        reversed = reversed << 1 | (i & 1);
        i >>= 1;
    }
    return reversed;
}

// An exponent of zero or less gives 1; the caller must keep the product within int.
int int_pow(int a, int b) {
    int result = 1;
    for (int i = 0; i < b; ++i)
        result *= a;
    return result;
}

int floor_log2(int n) {
    if (n <= 0)
        return -1;
    int index = 0;
    // Counts the halvings until nothing is left: 10 goes 5, 2, 1, 0, and the three nonzero steps
    // give 3.
    while (n >>= 1)
        ++index;
    return index;
}
