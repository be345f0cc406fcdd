/*
 * Scales and truncates a float, so 0.5 becomes 16384; NaN becomes 0 before the integer cast.
 */
#include "capture/audio/SampleConversion.h"

#include <cmath>

std::int16_t sampleFromFloat(float value) {
    const double scaled = std::trunc(double(value) * 32768.0);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 32767.0)
        return 32767;
    if (scaled <= -32768.0)
        return -32768;
    return std::int16_t(scaled);
}
