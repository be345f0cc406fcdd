/*
 * Checks the FFT functions against a slow transform written straight from the definition and
 * against signals whose spectrum can be worked out by hand. randomSignal supplies the input,
 * naiveDft the expected bins and expectNear the comparison. The transforms work in place, so tests
 * that need the input again copy it first. The complex transforms are unscaled in both directions,
 * while the real-input one delivers amplitudes.
 */
#include "capture/audio/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<double>;

// The reference for both directions: sign -1 is the forward transform and 1 the inverse, neither
// divided by n.
std::vector<Complex> naiveDft(const std::vector<Complex>& x, double sign) {
    const std::size_t n = x.size();
    std::vector<Complex> result(n);
    // Reducing j * k modulo n keeps the angle within one turn, so large products cost no
    // precision: for n = 8, 7 * 7 becomes 49 % 8 = 1.
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t j = 0; j < n; ++j)
            result[k] += x[j] * std::polar(1.0, sign * 2 * std::numbers::pi * double(j * k % n) / double(n));
    return result;
}

std::vector<Complex> randomSignal(std::size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<Complex> x(n);
    for (auto& c : x)
        c = {value(generator), value(generator)};
    return x;
}

void expectNear(const std::vector<Complex>& actual, const std::vector<Complex>& expected, double tolerance) {
    // A failed ASSERT leaves only this helper, not the calling test, but that keeps the loop from
    // indexing past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].real(), expected[i].real(), tolerance) << "bin " << i;
        EXPECT_NEAR(actual[i].imag(), expected[i].imag(), tolerance) << "bin " << i;
    }
}

TEST(FftIntegers, BitReversalPowersAndLogarithms) {
    // 44100 / 15 is 2940, its floor logarithm is 11, and 2^11 is 2048.
    EXPECT_EQ(int_pow(2, floor_log2(44100 / 15)), 2048);
    EXPECT_EQ(floor_log2(1), 0);
    EXPECT_EQ(floor_log2(0), -1);
    EXPECT_EQ(floor_log2(2047), 10);
    EXPECT_EQ(floor_log2(2048), 11);
    EXPECT_EQ(int_pow(3, 0), 1);
    // A negative exponent gives 1, the same as exponent 0, not a fraction.
    EXPECT_EQ(int_pow(3, -2), 1);
    EXPECT_EQ(int_pow(3, 4), 81);
    // Bit 0 of an 11-bit index moves to bit 10, hence 1024; below, binary 110 becomes 011, so 6
    // turns into 3.
    EXPECT_EQ(bit_reverse(1, 11), 1024);
    EXPECT_EQ(bit_reverse(6, 3), 3);
    EXPECT_EQ(bit_reverse(5, 0), 0);
}

TEST(Fft, ForwardAndInverseMatchTheDefinition) {
    for (int n : {1, 2, 4, 8, 64, 512}) {
        SCOPED_TRACE(n);
        const std::vector<Complex> x = randomSignal(std::size_t(n), unsigned(n));
        const FftTables tables = fft_make_tables(n);
        // Tables are optional, so the null path and the prepared one must both match the
        // definition.
        for (const FftTables* t : {static_cast<const FftTables*>(nullptr), &tables}) {
            std::vector<Complex> forward = x;
            ASSERT_TRUE(fft_complex(forward.data(), n, t));
            expectNear(forward, naiveDft(x, -1), 1e-9 * n);
            std::vector<Complex> inverse = x;
            ASSERT_TRUE(fft_inverse(inverse.data(), n, t));
            expectNear(inverse, naiveDft(x, 1), 1e-9 * n);
        }
    }
}

TEST(Fft, InverseOfForwardScaledGivesTheSignalBack) {
    const int n = 2048;
    const std::vector<Complex> x = randomSignal(n, 7);
    const FftTables tables = fft_make_tables(n);
    std::vector<Complex> y = x;
    fft_complex(y.data(), n, &tables);
    fft_inverse(y.data(), n, &tables);
    // Forward then inverse multiplies the signal by n, here 2048; this step divides it out again.
    fft_scale(y.data(), n);
    expectNear(y, x, 1e-12);
}

TEST(Fft, SinglePureToneLandsInItsBin) {
    const int n = 256;
    std::vector<Complex> x(n);
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = std::polar(1.0, 2 * std::numbers::pi * 10 * i / n);
    fft_complex(x.data(), n);
    // The tone makes 10 whole turns in 256 samples, so bin 10 adds up 256 unit values and the
    // others cancel.
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(std::abs(x[std::size_t(k)]), k == 10 ? n : 0.0, 1e-9) << "bin " << k;
}

TEST(Fft, SizesThatAreNotPowersOfTwoAreRefused) {
    std::vector<Complex> x(12, Complex(1, 0));
    EXPECT_FALSE(fft_complex(x.data(), 12));
    EXPECT_FALSE(fft_inverse(x.data(), 0));
    EXPECT_EQ(x[0], Complex(1, 0));
    // Tables have no success flag: n = 0 marks a refused size.
    EXPECT_EQ(fft_make_tables(12).n, 0);
    std::vector<double> reals(12, 1.0);
    EXPECT_FALSE(fft_real_magnitudes(reals.data(), 12));
    // 1 is a power of two, yet the real transform refuses it; it works with tables of half the
    // size.
    EXPECT_FALSE(fft_real_magnitudes(reals.data(), 1));
}

TEST(FftRealMagnitudes, ConstantSignalHasOnlyADcTerm) {
    std::vector<double> x(64, 1.0);
    ASSERT_TRUE(fft_real_magnitudes(x.data(), 64));
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    for (int k = 1; k <= 32; ++k)
        EXPECT_NEAR(x[std::size_t(k)], 0.0, 1e-12) << "bin " << k;
}

TEST(FftRealMagnitudes, MatchesTheOneSidedSpectrumOfTheDefinition) {
    const int n = 128;
    // The real transform takes tables for n / 2 points, not n.
    const FftTables halfTables = fft_make_tables(n / 2);
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<double> x(n);
    for (auto& v : x)
        v = value(generator);
    std::vector<Complex> complexX(x.begin(), x.end());
    const std::vector<Complex> spectrum = naiveDft(complexX, -1);
    for (const FftTables* t : {static_cast<const FftTables*>(nullptr), &halfTables}) {
        std::vector<double> magnitudes = x;
        ASSERT_TRUE(fft_real_magnitudes(magnitudes.data(), n, t));
        // Bins 0 and n / 2 have no mirror image, so they are scaled by 1 / n and keep their sign;
        // the bins between stand for a mirrored pair and get 2 / n.
        EXPECT_NEAR(magnitudes[0], spectrum[0].real() / n, 1e-12);
        EXPECT_NEAR(magnitudes[n / 2], spectrum[n / 2].real() / n, 1e-12);
        for (int k = 1; k < n / 2; ++k)
            EXPECT_NEAR(magnitudes[std::size_t(k)], std::abs(spectrum[std::size_t(k)]) * 2 / n, 1e-12) << k;
    }
}

TEST(FftRealMagnitudes, CosineAmplitudeAppearsInItsBin) {
    const int n = 1024;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = 0.25 + 0.6 * std::cos(2 * std::numbers::pi * 37 * i / n);
    fft_real_magnitudes(x.data(), n);
    // 37 whole cycles fit the block, so nothing leaks into bin 36. The cosine's raw bin is 0.6 *
    // 1024 / 2 = 307.2, and times 2 / 1024 gives 0.6 back.
    EXPECT_NEAR(x[0], 0.25, 1e-12);
    EXPECT_NEAR(x[37], 0.6, 1e-12);
    EXPECT_NEAR(x[36], 0.0, 1e-12);
}

} // namespace
