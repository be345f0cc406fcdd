#pragma once

#include <array>
#include <cstdint>

#include "platform/foundation/Geometry.h"

// The two texel encodings of the displacement maps.
//
// Full-view maps hold an absolute picture coordinate per texel, 10 bits an axis: X and Y in
// 0 .. 1023 stand for u × 1023 and v × 1023; red holds X mod 256, green Y mod 256, blue
// (X div 256) + 4 × (Y div 256), alpha 255. The map programs write the same bytes.
//
// Tile maps hold an offset within one tile: (2 × byte − 255) / 255 tiles per axis, so red 255
// moves one whole tile towards increasing texture coordinate and red 128 moves 1/255 of a tile
// (the encoding has no exact centre). Alpha below 128 leaves the pixel transparent.
namespace displacement {

using Texel = std::array<std::uint8_t, 4>;

// The 10-bit value of a picture coordinate in 0 .. 1 (clamped).
int tenBitsOf(float coordinate);
Texel encodeCoordinate(platform::Point coordinate);
// The picture coordinate a full-view texel names, before the translation and the wrap.
platform::Point decodeCoordinate(const Texel& texel);

// The offset, in tiles, a tile-map byte stands for.
float tileOffsetOf(std::uint8_t byte);
bool tileTexelShows(const Texel& texel);

} // namespace displacement
