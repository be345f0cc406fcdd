#pragma once

#include <cstdint>

// 16-bit samples as floats in [-1, 1) and back.

inline float floatFromSample(std::int16_t sample) {
    return float(sample) * (1.0f / 32768.0f);
}

// Times 32768, truncated toward zero; values at or beyond full scale are held at the nearest
// 16-bit sample instead of wrapping around into a loud click.
std::int16_t sampleFromFloat(float value);
