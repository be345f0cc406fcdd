#pragma once

#include <complex>
#include <vector>

// Radix-2 FFT in double precision for the vocoder. Sizes are powers of two; transforms are
// unnormalised in both directions (fft_scale divides by n).

struct FftTables {
    int n = 0;
    std::vector<double> cosines;    // cos(2*pi*i/n)
    std::vector<double> sines;      // sin(2*pi*i/n)
    std::vector<int> bitReversed;   // bit_reverse(i, log2 n)
};

// Empty tables (n 0) when n is not a power of two.
FftTables fft_make_tables(int n);

// X[k] = sum x[j] e^(-2 pi i j k / n), in place. Tables of another size are not used (own ones are
// made). False, leaving the data alone, when n is not a power of two.
bool fft_complex(std::complex<double>* data, int n, const FftTables* tables = nullptr);
// The inverse transform, e^(+2 pi i j k / n), without the 1/n.
bool fft_inverse(std::complex<double>* data, int n, const FftTables* tables = nullptr);
void fft_scale(std::complex<double>* data, int n);

// Replaces the first n/2 + 1 of n real samples by their one-sided amplitude spectrum: bin 0 and bin n/2
// are X/n (signed), the others |X|*2/n. One complex FFT of n/2 points does the work; `halfTables`, when
// given, are tables for n/2 points. False when n is not a power of two of at least 2.
bool fft_real_magnitudes(double* data, int n, const FftTables* halfTables = nullptr);

// The lowest `bits` bits of i in reverse order; 0 for bits <= 0.
int bit_reverse(int i, int bits);
// a to the power b for b >= 1; 1 for b <= 0.
int int_pow(int a, int b);
// Index of the highest set bit; -1 for 0 (and for negative numbers).
int floor_log2(int n);
