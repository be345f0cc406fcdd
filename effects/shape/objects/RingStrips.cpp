/*
 * Builds the strips for flat rings and upright cylinders with one shared routine: a ring keeps the
 * height fixed and varies the radius, a cylinder does the opposite.
 */
#include "effects/shape/objects/RingStrips.h"

#include <cmath>
#include <numbers>

namespace {

// Needs at least one segment, since the angle is divided by their number.
RingStrip strip(int segments, float r0, float y0, float r1, float y1, float u0, float uStep, float v0, float v1) {
    RingStrip s;
    s.positions.reserve(static_cast<std::size_t>(6 * (segments + 1)));
    s.tcoords.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    // The last step returns to the first point while u goes on growing, so the seam closes; 16
    // segments give 34 vertices.
    for (int j = 0; j <= segments; ++j) {
        const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(theta), sn = std::sin(theta);
        const float u = u0 + uStep * static_cast<float>(j);
        s.positions.insert(s.positions.end(), {r0 * c, y0, r0 * sn, r1 * c, y1, r1 * sn});
        s.tcoords.insert(s.tcoords.end(), {u, v0, u, v1});
    }
    return s;
}

} // namespace

RingStrip annulusRing(int segments, float y, float r0, float r1, float u0, float uStep, float v0, float v1) {
    return strip(segments, r0, y, r1, y, u0, uStep, v0, v1);
}

RingStrip cylinderStrip(int segments, float radius, float y0, float y1, float u0, float uStep, float v0, float v1) {
    return strip(segments, radius, y0, radius, y1, u0, uStep, v0, v1);
}
