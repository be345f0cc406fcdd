/*
 * Shrinks a rectangle by a separate margin for each side: left and top move its origin, and an
 * axis loses both its margins.
 */
#pragma once

#include "platform/foundation/Geometry.h"

namespace platform {

struct EdgeInsets {
    float top = 0, left = 0, bottom = 0, right = 0;

    Rect inset(const Rect& rect) const {
        return Rect::make(rect.minX() + left, rect.minY() + top, rect.width() - left - right,
                          rect.height() - top - bottom);
    }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

} // namespace platform
