#pragma once

#include "platform/foundation/Geometry.h"

// The largest part of `rect` that lies beside `obstacle`: the bigger of the strips left and right
// of their overlap (left on a tie), unless the bigger of the strips above and below (upper on a
// tie) is strictly larger. Each strip keeps the full extent of `rect` along the other axis. Without
// an overlap the answer is `rect`. Rectangles have their origin at the top left.
platform::Rect subtractRect(const platform::Rect& rect, const platform::Rect& obstacle);
