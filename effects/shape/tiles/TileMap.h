#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "effects/shape/tiles/DisplacementEncoding.h"

// A square tile map as the builders make it on the CPU: side × side RGBA texels, rows from
// texture coordinate 0 upwards, in the tile encoding (DisplacementEncoding.h).
struct TileMap {
    int side = 0;
    std::vector<std::uint8_t> rgba;

    TileMap() = default;
    // Every texel `fill`.
    TileMap(int side, displacement::Texel fill);

    displacement::Texel at(int column, int row) const;
    void set(int column, int row, displacement::Texel texel);
    // Column and row wrapped into the tile first, so builders may reach past its edges.
    void setWrapped(int column, int row, displacement::Texel texel);
};

// Where the builders draw their random values: the process-wide generator in the effects, a
// fixed sequence in tests. Answers 0 .. 2^31 − 1.
using RandomSource = std::function<std::int32_t()>;
RandomSource processRandom();
// The texel that shows the picture shifted by the two offset bytes.
constexpr displacement::Texel tileTexel(int red, int green) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), 0, 255};
}
