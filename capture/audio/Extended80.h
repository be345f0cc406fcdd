#pragma once

#include <cstdio>

// The 10-byte big-endian IEEE 754 extended-precision number that AIFF uses for its sample rate.

double double_from_extended80(const unsigned char bytes[10]);
// Values too large (and NaN) become infinity; values too small for a normal number become denormals.
void extended80_from_double(double value, unsigned char bytes[10]);

bool read_extended80(std::FILE* file, double& value);
bool write_extended80(std::FILE* file, double value);
