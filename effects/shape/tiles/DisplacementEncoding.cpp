/*
 * Converts between picture coordinates and map texels on the CPU, splitting each 10-bit value into
 * a low byte and two bits of the shared blue byte.
 */
#include "effects/shape/tiles/DisplacementEncoding.h"

#include <algorithm>
#include <cmath>

namespace displacement {

int tenBitsOf(float coordinate) {
    return static_cast<int>(std::lround(std::clamp(coordinate, 0.0f, 1.0f) * 1023));
}

Texel encodeCoordinate(platform::Point coordinate) {
    // For (0.5, 1) the values are 512 and 1023, giving red 0, green 255 and blue 2 + 4 × 3 = 14.
    const int x = tenBitsOf(coordinate.x), y = tenBitsOf(coordinate.y);
    return {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256),
            static_cast<std::uint8_t>(x / 256 + 4 * (y / 256)), 255};
}

platform::Point decodeCoordinate(const Texel& texel) {
    const int x = texel[0] + 256 * (texel[2] % 4);
    const int y = texel[1] + 256 * (texel[2] / 4);
    return {static_cast<float>(x) / 1023, static_cast<float>(y) / 1023};
}

float tileOffsetOf(std::uint8_t byte) { return (2.0f * byte - 255) / 255; }

bool tileTexelShows(const Texel& texel) { return texel[3] >= 128; }

} // namespace displacement
