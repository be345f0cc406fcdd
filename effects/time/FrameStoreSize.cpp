/*
 * Computes a whole-pixel cell size for a store of several cells, shrinking both sides by one
 * factor when the store would exceed the limit.
 */
#include "effects/time/FrameStoreSize.h"

#include <algorithm>
#include <cmath>

platform::Size cellSizeFitting(platform::Size cell, int columns, int rows, int limit) {
    const double width = std::floor(std::max(0.0, static_cast<double>(cell.width)));
    const double height = std::floor(std::max(0.0, static_cast<double>(cell.height)));
    if (limit <= 0 || width <= 0 || height <= 0 || columns <= 0 || rows <= 0)
        return {static_cast<float>(width), static_cast<float>(height)};
    // The tighter side decides: 4 x 4 cells of 1000 x 2000 under a limit of 4000 give min(1, 1,
    // 0.5), so cells become 500 x 1000.
    const double scale = std::min({1.0, limit / (columns * width), limit / (rows * height)});
    if (scale >= 1) return {static_cast<float>(width), static_cast<float>(height)};
    // Keeps at least one pixel, since rounding down a very thin cell could give zero.
    return {static_cast<float>(std::max(1.0, std::floor(width * scale))),
            static_cast<float>(std::max(1.0, std::floor(height * scale)))};
}
