#pragma once

#include <cmath>

#include "engine/effect/Effect.h"

// An effect squeezed to no width or height (or given a size that is not a number) has nothing to
// draw, and the looks that divide by their size must not try.
inline bool hasDrawableSize(const Effect& effect) {
    const platform::Size size = effect.size();
    return size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height);
}
