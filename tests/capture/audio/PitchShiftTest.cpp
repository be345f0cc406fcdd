/*
 * Runs the pitch shifter on sines and noise and measures frequency, level, delay and start-up
 * silence, next to checks of the voice filter table, the shifter's own FFT and the sample
 * conversion. Most shifter tests go through shifted, which feeds a signal block by block with one
 * PitchShiftState, as a live stream would. That state carries the history between calls, so a new
 * stream needs a new state. Because output lags by kDelay samples, measurements skip the start of
 * the output.
 */
#include "AudioTestSupport.h"

#include "capture/audio/PitchShift.h"
#include "capture/audio/SampleConversion.h"
#include "capture/audio/VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// With four-fold oversampling a new frame starts every 2048 / 4 = 512 samples.
constexpr int kFrameSize = 2048;
constexpr int kOversampling = 4;
// The input queue keeps frameSize - step samples, and a sample leaves the accumulator only after all
// the frames overlapping it have been added: a whole frame passes before it comes out.
constexpr int kDelay = 2048;
constexpr float kRate = 44100;

// The state belongs to the caller and continues from block to block; the last block may be shorter
// than the rest. Output has the length of the input, so the final kDelay input samples never come
// out completely.
std::vector<float> shifted(PitchShiftState& state, float factor, const std::vector<float>& input,
                           std::size_t block = 1024) {
    std::vector<float> output(input.size());
    for (std::size_t start = 0; start < input.size(); start += block) {
        const std::size_t count = std::min(block, input.size() - start);
        pitch_shift(state, factor, long(count), kFrameSize, kOversampling, kRate, input.data() + start,
                    output.data() + start);
    }
    return output;
}

// from must not exceed the number of samples.
std::vector<float> tail(const std::vector<float>& samples, std::size_t from) {
    return {samples.begin() + long(from), samples.end()};
}

TEST(VoiceFilter, FiltersOneToFiveShiftBySemitonesSixAndAboveVocode) {
    // Filters 6 and above keep factor 1 because the vocoder replaces the shift; a negative filter
    // gets neither. The factor is 2^(semitones / 12), so filter 4 with -6 semitones gives about
    // 0.707.
    const struct {
        int filter;
        int semitones;
        bool vocoder;
    } cases[] = {{0, 0, false}, {1, 3, false}, {2, -3, false}, {3, 12, false}, {4, -6, false},
                 {5, -12, false}, {6, 0, true}, {9, 0, true}, {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(semitonesForAudioFilter(c.filter), c.semitones);
        EXPECT_FLOAT_EQ(pitchFactorForAudioFilter(c.filter), float(std::exp2(c.semitones / 12.0)));
        EXPECT_EQ(audioFilterUsesVocoder(c.filter), c.vocoder);
    }
    EXPECT_FLOAT_EQ(pitchFactorForAudioFilter(3), 2.0f);
    EXPECT_FLOAT_EQ(pitchFactorForAudioFilter(5), 0.5f);
    EXPECT_NEAR(pitchFactorForAudioFilter(1), 1.1892f, 1e-4);
}

TEST(PitchShift, SineComesOutAtTheFilterFrequency) {
    const double input = 440;
    // The extra 4096 samples are cut off by tail below, which leaves 16384 samples without the
    // start-up.
    const std::vector<float> sound = sine(input, 0.5, 16384 + 4096);
    for (int filter = 1; filter <= 5; ++filter) {
        SCOPED_TRACE(filter);
        // A fresh state per filter keeps the previous pitch out of the measurement.
        PitchShiftState state;
        const std::vector<float> output = tail(shifted(state, pitchFactorForAudioFilter(filter), sound), 4096);
        const double expected = input * pitchFactorForAudioFilter(filter);
        EXPECT_NEAR(peakFrequency(output), expected, expected * 0.01);
        EXPECT_GT(rms(output), 0.5 * rms(sound)); // not lost in the remapping
        EXPECT_LT(rms(output), 2.5 * rms(sound));
    }
}

TEST(PitchShift, FactorOneGivesTheInputDelayedByAFrame) {
    const std::vector<std::int16_t> noise = noise16(32768, 10000, 4);
    std::vector<float> sound(noise.size());
    std::transform(noise.begin(), noise.end(), sound.begin(), floatFromSample);
    PitchShiftState state;
    // Blocks of 777 do not line up with the 512-sample step, so frames begin and end in the middle
    // of calls.
    const std::vector<float> output = shifted(state, 1.0f, sound, 777);

    // The overlap-add of the squared window gives a fixed gain; fit it, then measure what is left.
    double crossed = 0, power = 0;
    // Output i belongs to input i - kDelay. Starting at twice the delay also leaves out the first
    // frames, which overlap the empty start.
    for (std::size_t i = 2 * kDelay; i < sound.size(); ++i) {
        crossed += double(output[i]) * sound[i - kDelay];
        power += double(sound[i - kDelay]) * sound[i - kDelay];
    }
    // This is the least-squares gain, the one value that makes the remaining error smallest.
    const double gain = crossed / power;
    double error = 0;
    for (std::size_t i = 2 * kDelay; i < sound.size(); ++i) {
        const double difference = output[i] - gain * sound[i - kDelay];
        error += difference * difference;
    }
    // 30 dB means the error holds less than a thousandth of the power of the scaled input.
    EXPECT_GT(10 * std::log10(gain * gain * power / error), 30.0); // dB
    EXPECT_GT(gain, 0.9);
    for (int i = 0; i < kFrameSize / kOversampling; ++i) // before the first frame is done
        ASSERT_EQ(output[std::size_t(i)], 0.0f) << i;
}

TEST(PitchShift, DoublingDropsWhatWouldPassTheNyquistFrequency) {
    PitchShiftState state;
    // 15000 Hz doubled is 30000 Hz, above the limit of 22050 Hz. Folding back would leave an
    // audible tone at 14100 Hz, which the level check would catch.
    const std::vector<float> output = tail(shifted(state, 2.0f, sine(15000, 0.5, 16384)), 4096);
    EXPECT_LT(rms(output), 0.01);
}

TEST(PitchShift, FreshStateStartsSilentAfterAnotherStream) {
    PitchShiftState earlier;
    shifted(earlier, 2.0f, sine(440, 0.9, 8192));
    PitchShiftState next;
    // Zero input must give exact zeros, so nothing may pass from earlier to next through shared
    // storage.
    const std::vector<float> output = shifted(next, 2.0f, std::vector<float>(4096, 0.0f));
    for (float v : output)
        ASSERT_EQ(v, 0.0f);
}

TEST(PitchShift, UnusableSettingsCopyTheInput) {
    const std::vector<float> sound = sine(440, 0.5, 100);
    // 1000 divides by the oversampling of 4 but is not a power of two; 3 is neither, and 0 has no
    // frame at all. Each must pass the samples through unchanged and without delay.
    for (int frameSize : {0, 3, 1000}) {
        SCOPED_TRACE(frameSize);
        PitchShiftState state;
        std::vector<float> output(sound.size());
        pitch_shift(state, 2.0f, long(sound.size()), frameSize, kOversampling, kRate, sound.data(), output.data());
        EXPECT_EQ(output, sound);
    }
}

TEST(PitchShiftFft, MatchesTheDefinitionBothWays) {
    const int n = 64;
    std::vector<std::complex<float>> x(n);
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = {std::sin(0.3f * float(i)), std::cos(1.7f * float(i * i % 11))};
    // -1 is forward and 1 inverse. The expected sum is not divided by n, so neither direction may
    // scale. The reference uses double, the tested code float, hence the wider tolerance of 1e-4.
    for (int sign : {-1, 1}) {
        SCOPED_TRACE(sign);
        std::vector<std::complex<float>> y = x;
        pitch_shift_fft(y.data(), n, sign);
        for (int k = 0; k < n; ++k) {
            std::complex<double> expected;
            for (int j = 0; j < n; ++j)
                expected += std::complex<double>(x[std::size_t(j)]) *
                            std::polar(1.0, sign * 2 * std::numbers::pi * (j * k % n) / n);
            EXPECT_NEAR(y[std::size_t(k)].real(), expected.real(), 1e-4) << k;
            EXPECT_NEAR(y[std::size_t(k)].imag(), expected.imag(), 1e-4) << k;
        }
    }
}

TEST(SampleConversion, FullScaleIsHeldInsteadOfWrapping) {
    // Values are multiplied by 32768 and cut towards zero: -1.5 / 32768 gives -1, not -2. 1.0
    // would be 32768, one more than 16 bits hold, so it stops at 32767. NAN has no nearest sample
    // and becomes 0.
    const struct {
        float value;
        std::int16_t sample;
    } cases[] = {{0.0f, 0},        {0.5f, 16384},     {-0.5f, -16384},  {1.0f / 32768, 1},
                 {-1.5f / 32768, -1}, {0.99999f, 32767}, {1.0f, 32767},    {1.7f, 32767},
                 {-1.0f, -32768},  {-3.0f, -32768},   {NAN, 0},         {INFINITY, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sampleFromFloat(c.value), c.sample);
    }
    EXPECT_EQ(floatFromSample(-32768), -1.0f);
    // A float holds every 16-bit sample divided by 32768 exactly, so the round trip loses nothing.
    EXPECT_EQ(sampleFromFloat(floatFromSample(12345)), 12345);
}

} // namespace
