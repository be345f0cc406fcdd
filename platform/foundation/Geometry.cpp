/*
 * Rectangle and affine math built on normalized edges: the rectangle methods read minX to maxY, so
 * negative sizes need no special case in them. Overlap tests go through intersection, and insetBy
 * flips to positive sizes first. The transform methods treat points as row vectors, so concat,
 * apply and inverted must agree on the same a to ty layout.
 */
#include "platform/foundation/Geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect Rect::standardized() const {
    return make(minX(), minY(), width(), height());
}

bool Rect::contains(const Rect& other) const {
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isEmpty();
}

Rect Rect::intersection(const Rect& other) const {
    const float x0 = std::max(minX(), other.minX());
    const float y0 = std::max(minY(), other.minY());
    const float x1 = std::min(maxX(), other.maxX());
    const float y1 = std::min(maxY(), other.maxY());
    // Touching edges do not overlap: spans 0 to 10 and 10 to 20 give x0 = 10 and x1 = 10, hence an
    // empty result.
    if (x1 <= x0 || y1 <= y0) return {};
    return make(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& other) const {
    // An empty operand adds nothing, not even its origin.
    if (isEmpty()) return other.standardized();
    if (other.isEmpty()) return standardized();
    const float x0 = std::min(minX(), other.minX());
    const float y0 = std::min(minY(), other.minY());
    return make(x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0);
}

Rect Rect::insetBy(float dx, float dy) const {
    const Rect r = standardized();
    const float w = r.size.width - 2 * dx;
    const float h = r.size.height - 2 * dy;
    // Width 10 inset by 5 keeps a zero-width rectangle at its middle; by 6, w is -2 and the
    // position is lost too.
    if (w < 0 || h < 0) return {};
    return make(r.origin.x + dx, r.origin.y + dy, w, h);
}

AffineTransform AffineTransform::makeRotation(float radians) {
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
            c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Point corners[] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                             apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) return *this;
    const float inv = 1.0f / det;
    // Scaling by 2 with tx 10 has det 4, so the inverse scales by 0.5 with tx = (0 - 20) * 0.25 =
    // -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace platform
