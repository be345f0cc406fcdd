#pragma once

// The voice filters a recording can use, by their number: 0 none, 1 to 5 pitch shifts, 6 and above
// the robot voice (the vocoder).

inline constexpr int kFirstVocoderFilter = 6;

// Semitones of filters 1 to 5 (+3, -3, +12, -6, -12); 0 for any other number.
int semitonesForAudioFilter(int audioFilter);
// 2^(semitones / 12): 1 for any number outside 1 to 5.
float pitchFactorForAudioFilter(int audioFilter);
bool audioFilterUsesVocoder(int audioFilter);
