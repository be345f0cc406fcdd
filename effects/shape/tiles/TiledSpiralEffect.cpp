/*
 * Numbers the texels along an inward spiral and gives each one the offset to the place its number
 * has in plain row order, so the picture's rows are wound up inside every tile. The map is built
 * when the texture is empty; a pinch changes just the tile count.
 */
#include "effects/shape/tiles/TiledSpiralEffect.h"

#include <algorithm>
#include <cmath>

VANTOR_REGISTER_CLASS(TiledSpiralEffect, TiledDisplacementEffect);

std::vector<int> TiledSpiralEffect::spiralNumbers() {
    std::vector<int> numbers(static_cast<std::size_t>(side * side), -1);
    // Along the first row (increasing column), then the last column, and so on, turning the same
    // way at every corner; legs of 64, 63, 63, 62, 62, … texels.
    const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int column = 0, row = 0, direction = 0, n = 0;
    // The first leg stands alone and the later lengths come in pairs: side 3 would give 3, 2, 2,
    // 1, 1, nine texels in all.
    int leg = side, legsOfThisLength = 1;
    while (leg > 0) {
        for (int i = 0; i < leg; ++i) {
            numbers[static_cast<std::size_t>(row * side + column)] = n++;
            // No step after a leg's last texel: the turn below steps in the new direction, so no
            // corner is numbered twice.
            if (i + 1 < leg) {
                column += steps[direction][0];
                row += steps[direction][1];
            }
        }
        direction = (direction + 1) % 4;
        column += steps[direction][0];
        row += steps[direction][1];
        if (--legsOfThisLength == 0) {
            legsOfThisLength = 2;
            --leg;
        }
    }
    return numbers;
}

TileMap TiledSpiralEffect::buildMap() {
    TileMap map(side, {0, 0, 0, 0});
    const std::vector<int> numbers = spiralNumbers();
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const int n = numbers[static_cast<std::size_t>(row * side + column)];
            // With side 64, number 64 sits at column 63, row 1 and gives red 128 + 2 * (0 - 63) =
            // 2, green 128.
            map.set(column, row, tileTexel(128 + 2 * (n % side - column), 128 + 2 * (n / side - row)));
        }
    return map;
}

void TiledSpiralEffect::setup() {
    TiledDisplacementEffect::setup();
    zoom_ = 1.8f;
}

void TiledSpiralEffect::loadDisplacementTexture() {
    // Neighbouring offsets can jump, and linear filtering would blend them into wrong places.
    setLinear(false);
    if (!mapMissing()) return;
    setDivisions(16 * zoom_);
    setMoving(false);
    uploadMap(buildMap());
}

void TiledSpiralEffect::rotateBy(float /*rotation*/, float zoom) {
    // The exponential makes opposite pinches cancel out within the limits.
    zoom_ = std::clamp(zoom_ / std::exp(zoom), minZoom, maxZoom);
    setDivisions(16 * zoom_);
}
