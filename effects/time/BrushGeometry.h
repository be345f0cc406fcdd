#pragma once

#include <array>
#include <optional>

#include "platform/foundation/Geometry.h"

// The shapes a brush leaves, in effect coordinates, as vertex arrays of 2-float positions.

// A disc as a 20-vertex triangle fan: the centre, then 19 rim points at angles 2 pi i / 18
// (the first and last meet).
inline constexpr int discFanVertices = 20;
std::array<float, 2 * discFanVertices> discFan(platform::Point centre, float radius);

// The band from `from` to `to`, `halfWidth` each side, as a 4-vertex strip (to + P, to - P,
// from + P, from - P with P the normal); none when the ends coincide (a tap paints only the disc).
std::optional<std::array<float, 8>> segmentStrip(platform::Point from, platform::Point to, float halfWidth);
