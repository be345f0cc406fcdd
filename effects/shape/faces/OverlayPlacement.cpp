#include "effects/shape/faces/OverlayPlacement.h"

#include <algorithm>
#include <cmath>

void OverlayPlacement::dragToPoint(platform::Point p, float maxX) {
    if (!dragging) return;
    const float low = zoom - maxX, high = maxX - zoom;
    // Wider than the view: it stays at the one position that keeps its left edge in.
    center = {low > high ? high : std::clamp(p.x, low, high), p.y};
}

void OverlayPlacement::pinch(float amount, float smallest, float largest) {
    const float z = zoom * std::exp(amount);
    if (std::isfinite(z)) zoom = std::clamp(z, smallest, largest);
}
