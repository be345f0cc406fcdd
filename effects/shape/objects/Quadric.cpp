/*
 * Makes random superquadric shapes and blends two of them field by field.
 */
#include "effects/shape/objects/Quadric.h"

#include <cmath>
#include <numbers>

#include "engine/render/Numeric.h"

Quadric Quadric::random(const std::function<float()>& uniform) {
    constexpr float pi = std::numbers::pi_v<float>;
    Quadric q;
    // The exponent runs from ln 0.3 to ln 4, so a uniform 0.5 gives about 1.1, the geometric
    // middle.
    q.epow = std::exp(-1.2039728f + 2.5902672f * uniform());
    q.npow = std::exp(-1.2039728f + 2.5902672f * uniform());
    const float rx = 1.1f + 2 * uniform();
    const float ry = 1.1f + 2 * uniform();
    q.innerR = {rx, ry};
    if (uniform() > 0.5f) q.innerR = {0, 0};
    for (float& m : q.baseMult) m = 0.2f + uniform();
    // Kept radii are at least 1.1 and dropped ones are 0, so one of them tells a ring.
    const bool ring = q.innerR[0] > 1;
    float f = 1;
    q.urange = pi / 2;
    if (ring && uniform() > 0.5f) {
        q.urange = pi;
    } else if (ring) {
        f = 0;
    }
    // The half-diagonal of the box; dividing by it makes the diagonal 1. A closed body with
    // multipliers 1, 1, 1 ends at 0.577 each.
    const float extent = std::hypot(q.baseMult[0] * (q.innerR[0] + f), std::hypot(q.baseMult[1] * (q.innerR[1] + f), q.baseMult[2]));
    for (float& m : q.baseMult) m /= extent;
    q.invert = ring ? -1.0f : 1.0f;
    return q;
}

Quadric Quadric::lerp(const Quadric& a, const Quadric& b, float t) {
    Quadric q;
    q.epow = lerpFloat(a.epow, b.epow, t);
    q.npow = lerpFloat(a.npow, b.npow, t);
    for (std::size_t k = 0; k < 2; ++k) q.innerR[k] = lerpFloat(a.innerR[k], b.innerR[k], t);
    for (std::size_t k = 0; k < 3; ++k) q.baseMult[k] = lerpFloat(a.baseMult[k], b.baseMult[k], t);
    q.urange = lerpFloat(a.urange, b.urange, t);
    q.invert = lerpFloat(a.invert, b.invert, t);
    return q;
}
