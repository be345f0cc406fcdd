/*
 * Texels lie row after row in one byte vector, four bytes each, and the accessors share that
 * layout. Only setWrapped takes coordinates outside the tile.
 */
#include "effects/shape/tiles/TileMap.h"

#include "engine/render/Numeric.h"

TileMap::TileMap(int side, displacement::Texel fill) : side(side) {
    rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c) rgba[i + c] = fill[c];
}

displacement::Texel TileMap::at(int column, int row) const {
    // With side 32, column 3 of row 2 starts at byte (2 * 32 + 3) * 4 = 268. Nothing checks the
    // range here.
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(side) + static_cast<std::size_t>(column)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void TileMap::set(int column, int row, displacement::Texel texel) {
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(side) + static_cast<std::size_t>(column)) * 4;
    for (std::size_t c = 0; c < 4; ++c) rgba[i + c] = texel[c];
}

void TileMap::setWrapped(int column, int row, displacement::Texel texel) {
    set(positiveModulo(column, side), positiveModulo(row, side), texel);
}

// The returned function holds no state; each call goes on to randomNext.
RandomSource processRandom() { return [] { return randomNext(); }; }
