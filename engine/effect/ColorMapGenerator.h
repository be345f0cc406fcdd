#pragma once

#include <cstdint>
#include <vector>

// Lookup tables in the 16-level layout of ColorMapBake.h (4,096 RGBA entries).

// The identity table: every level level / 15, alpha 255.
std::vector<std::uint8_t> identityColorMap();

// A colour look made from a seed: a gradient of 4 to 6 random colour stops over the brightness,
// raised to a random power and mixed per channel with the input by a random tint. Draws from a
// generator of its own (the BSD random() sequence started at seed + 200), so equal seeds give
// equal tables whatever other threads draw from the process-wide generator.
std::vector<std::uint8_t> seededColorMap(std::int32_t seed);
