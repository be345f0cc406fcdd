/*
 * Computes brush outlines as plain vertex arrays, with no GL calls.
 */
#include "effects/time/BrushGeometry.h"

#include <cmath>
#include <numbers>

std::array<float, 2 * discFanVertices> discFan(platform::Point centre, float radius) {
    std::array<float, 2 * discFanVertices> fan{};
    fan[0] = centre.x;
    fan[1] = centre.y;
    for (int i = 0; i < discFanVertices - 1; ++i) {
        // Rim points lie 20 degrees apart; i = 18 comes back to the start and closes the disc.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 18;
        fan[static_cast<std::size_t>(2 * i + 2)] = centre.x + radius * std::cos(angle);
        fan[static_cast<std::size_t>(2 * i + 3)] = centre.y + radius * std::sin(angle);
    }
    return fan;
}

std::optional<std::array<float, 8>> segmentStrip(platform::Point from, platform::Point to, float halfWidth) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    // The negated test also rejects a NaN length, which would pass a plain "length <= 0" check.
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    // From (0, 0) to (3, 4) with half width 0.5, the normal is (0.4, -0.3).
    const float px = halfWidth * dy / length, py = -halfWidth * dx / length;
    return std::array<float, 8>{to.x + px, to.y + py, to.x - px, to.y - py, from.x + px, from.y + py, from.x - px, from.y - py};
}
