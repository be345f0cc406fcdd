#pragma once

#include "effects/shape/warps/PinchEffect.h"

// Bands of horizontal stretching repeating up the picture: the vertex at (x, y) shows
// (x (0.75 + 0.25 cos 5y), y). The disc's pinch, radius and centre are kept but change nothing.
// Not offered in the effect list; made by name.
class VerticalPinchEffect : public PinchEffect {
public:
    platform::Point shownPoint(platform::Point vertex) const override;
};
