/*
 * Builds the placement from two column-major matrices: one turns, scales and moves the quad in
 * sticker units, then the other fits y to the view.
 */
#include "engine/layers/StickerPlacement.h"

#include <cmath>

std::optional<Mat4> stickerPlacementMatrix(const platform::AffineTransform& transform, float x, float y,
                                           platform::Size viewSize, int yFlip) {
    const float w = viewSize.width, h = viewSize.height;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    Mat4 aspect{};
    aspect[0] = 1;
    // A 400 x 600 view with yFlip 1 gives 2/3, so y = 1.5 lands on the edge at 1.
    aspect[5] = w * static_cast<float>(yFlip) / h;
    aspect[15] = 1;
    Mat4 place{};
    place[0] = transform.a;
    place[1] = transform.c;
    place[4] = transform.b;
    place[5] = transform.d;
    place[12] = x;
    place[13] = y;
    place[15] = 1;
    return mat4Multiply(aspect, place);
}
