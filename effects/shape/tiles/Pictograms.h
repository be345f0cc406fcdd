#pragma once

#include <array>
#include <cstdint>

// The six 24 × 24 brightness maps the puzzle mosaic draws with its cells (255 white, rows from
// the top): a smiling face, a bordered 4 × 4 checkerboard, concentric rings, a heart, a tick and
// a star, dark on white.
namespace pictograms {

inline constexpr int side = 24;
inline constexpr int count = 6;
using Pictogram = std::array<std::uint8_t, side * side>;

// Pictogram `index` (0 … 5), made once.
const Pictogram& pictogram(int index);

} // namespace pictograms
