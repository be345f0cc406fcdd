/*
 * Turns a tap by swapping coordinates and taking 1 - x or 1 - y, so fractions stay within 0 to 1;
 * in portrait (0.2, 0.9) becomes (0.1, 0.8).
 */
#include "app/scenes/TapToFocus.h"

std::optional<platform::Point> focusPointOfInterest(platform::Point p, int orientation, CameraMounting mounting) {
    if (mounting == CameraMounting::UprightMirrored) return platform::Point{1 - p.x, 1 - p.y};
    switch (orientation) {
    case 0:
    case 1: return platform::Point{1 - p.y, 1 - p.x};
    case 2: return platform::Point{p.y, p.x};
    case 3: return platform::Point{p.x, 1 - p.y};
    case 4: return platform::Point{1 - p.x, p.y};
    default: return std::nullopt;
    }
}
