/*
 * Maps a voice filter's number to a pitch shift through one semitone table, and tells which
 * numbers use the vocoder.
 */
#include "capture/audio/VoiceFilter.h"

#include <cmath>
#include <iterator>

namespace {

// high, low, chipmunk, evil, monster
constexpr int kSemitones[] = {3, -3, 12, -6, -12};

} // namespace

int semitonesForAudioFilter(int audioFilter) {
    if (audioFilter < 1 || audioFilter > int(std::size(kSemitones)))
        return 0;
    return kSemitones[audioFilter - 1];
}

float pitchFactorForAudioFilter(int audioFilter) {
    // Dividing by 12.0 keeps the fraction: filter 1 gives 2^0.25, about 1.19.
    return float(std::exp2(semitonesForAudioFilter(audioFilter) / 12.0));
}

bool audioFilterUsesVocoder(int audioFilter) {
    return audioFilter >= kFirstVocoderFilter;
}
