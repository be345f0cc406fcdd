/*
 * Gathers samples into an overlapping frame and, once per hop of frameSize / oversampling samples,
 * measures each bin's magnitude and true frequency, moves both to scaled bins and adds the
 * resynthesised frame to an accumulator. The frame steps run in a fixed order, each reading what
 * the one before left in PitchShiftState. Phases and accumulator carry over between frames and
 * calls, so the blocks of one recording have to pass through the same state in sequence.
 */
#include "capture/audio/PitchShift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool validSettings(int frameSize, int oversampling) {
    return frameSize >= 4 && (frameSize & (frameSize - 1)) == 0 && oversampling >= 1 &&
           oversampling <= frameSize && frameSize % oversampling == 0;
}

// Changed settings drop all history, pending output included, because the buffer sizes and stored
// phases fit just one frame size and hop. queuePosition starts at the latency: with 1024 and 4
// that is 768, so the first frame holds 768 zeros and 256 samples.
void prepare(PitchShiftState& state, int frameSize, int oversampling) {
    if (state.frameSize == frameSize && state.oversampling == oversampling)
        return;
    const auto n = std::size_t(frameSize);
    const auto bins = n / 2 + 1;
    state = PitchShiftState{};
    state.frameSize = frameSize;
    state.oversampling = oversampling;
    state.queuePosition = frameSize - frameSize / oversampling;
    state.inputQueue.assign(n, 0);
    state.outputQueue.assign(n, 0);
    state.work.assign(n, {});
    state.lastPhase.assign(bins, 0);
    state.sumPhase.assign(bins, 0);
    state.accumulator.assign(2 * n, 0);
    state.analysisMagnitude.assign(n, 0);
    state.analysisFrequency.assign(n, 0);
    state.synthesisMagnitude.assign(n, 0);
    state.synthesisFrequency.assign(n, 0);
}

double hann(int k, int n) {
    return 0.5 - 0.5 * std::cos(kTwoPi * k / n);
}

// Into [-pi, pi] by a whole number of turns.
double wrapPhase(double delta) {
    // For delta 4.0 the quotient truncates to 1; an odd q is pushed away from zero to 2, giving
    // 4.0 - 2 pi = -2.28.
    long q = long(delta / std::numbers::pi);
    q += q >= 0 ? (q & 1) : -(q & 1);
    return delta - std::numbers::pi * double(q);
}

struct FrameConstants {
    int n;
    int oversampling;
    int step;
    double binWidth;      // Hz
    double expectedPhase; // phase advance of bin 1 over one step
};

void analyse(PitchShiftState& s, const FrameConstants& c) {
    for (int k = 0; k < c.n; ++k)
        s.work[std::size_t(k)] = {float(s.inputQueue[std::size_t(k)] * hann(k, c.n)), 0.0f};
    pitch_shift_fft(s.work.data(), c.n, -1);
    for (int k = 0; k <= c.n / 2; ++k) {
        const std::complex<float> value = s.work[std::size_t(k)];
        const double phase = std::atan2(value.imag(), value.real());
        double delta = phase - s.lastPhase[std::size_t(k)];
        s.lastPhase[std::size_t(k)] = phase;
        // Subtracting the advance of a tone at the bin's centre leaves its offset from that
        // centre. A full turn per step corresponds to `oversampling` bins, hence the factor in the
        // frequency below.
        delta = wrapPhase(delta - k * c.expectedPhase);
        s.analysisMagnitude[std::size_t(k)] = float(2 * std::abs(value));
        s.analysisFrequency[std::size_t(k)] = float(k * c.binWidth + c.oversampling * delta / kTwoPi * c.binWidth);
    }
}

void remapBins(PitchShiftState& s, const FrameConstants& c, float factor) {
    std::fill(s.synthesisMagnitude.begin(), s.synthesisMagnitude.end(), 0.0f);
    std::fill(s.synthesisFrequency.begin(), s.synthesisFrequency.end(), 0.0f);
    for (int k = 0; k <= c.n / 2; ++k) {
        // With factor 0.5, bins 2 and 3 both land on bin 1: their magnitudes add up and the
        // frequency of bin 3 wins. The negated test also skips a NaN target, which must not be
        // cast to an index.
        const double target = std::trunc(k * double(factor));
        if (!(target >= 0 && target <= c.n / 2))
            continue;
        const auto j = std::size_t(target);
        s.synthesisMagnitude[j] += s.analysisMagnitude[std::size_t(k)];
        s.synthesisFrequency[j] = s.analysisFrequency[std::size_t(k)] * factor;
    }
}

void synthesise(PitchShiftState& s, const FrameConstants& c) {
    for (int k = 0; k <= c.n / 2; ++k) {
        const double deviation = (s.synthesisFrequency[std::size_t(k)] - k * c.binWidth) / c.binWidth;
        const double advance = kTwoPi * deviation / c.oversampling + k * c.expectedPhase;
        // Whole turns change nothing; dropping them keeps the phase precise over long recordings.
        double& phase = s.sumPhase[std::size_t(k)];
        phase = std::remainder(phase + advance, kTwoPi);
        s.work[std::size_t(k)] = std::polar(s.synthesisMagnitude[std::size_t(k)], float(phase));
    }
    // Only bins up to n/2 carry data, so the inverse is complex and its real part is the signal.
    std::fill(s.work.begin() + c.n / 2 + 1, s.work.end(), std::complex<float>{});
    pitch_shift_fft(s.work.data(), c.n, 1);
    const double scale = 2.0 / ((c.n / 2.0) * c.oversampling);
    for (int k = 0; k < c.n; ++k)
        s.accumulator[std::size_t(k)] += float(scale * hann(k, c.n) * s.work[std::size_t(k)].real());
}

void advanceQueues(PitchShiftState& s, const FrameConstants& c) {
    std::copy_n(s.accumulator.begin(), c.step, s.outputQueue.begin());
    // What stays behind is the tail of this and earlier frames, to which the next frames still add
    // their overlapping parts.
    std::copy(s.accumulator.begin() + c.step, s.accumulator.end(), s.accumulator.begin());
    std::fill(s.accumulator.end() - c.step, s.accumulator.end(), 0.0f);
    std::copy(s.inputQueue.begin() + c.step, s.inputQueue.end(), s.inputQueue.begin());
}

} // namespace

void pitch_shift(PitchShiftState& state, float factor, long count, int frameSize, int oversampling,
                 float sampleRate, const float* input, float* output) {
    if (count <= 0 || !input || !output)
        return;
    if (!validSettings(frameSize, oversampling) || !(sampleRate > 0)) {
        std::copy_n(input, count, output);
        return;
    }
    prepare(state, frameSize, oversampling);
    const int step = frameSize / oversampling;
    const int latency = frameSize - step;
    const FrameConstants constants{frameSize, oversampling, step, double(sampleRate) / frameSize,
                                   kTwoPi * step / frameSize};
    for (long i = 0; i < count; ++i) {
        // The input is read before the output is written, so both may be the same array. The
        // output index runs from 0 to step - 1 while queuePosition runs from latency to frameSize
        // - 1.
        state.inputQueue[std::size_t(state.queuePosition)] = input[i];
        output[i] = state.outputQueue[std::size_t(state.queuePosition - latency)];
        if (++state.queuePosition < frameSize)
            continue;
        state.queuePosition = latency;
        analyse(state, constants);
        remapBins(state, constants, factor);
        synthesise(state, constants);
        advanceQueues(state, constants);
    }
}
