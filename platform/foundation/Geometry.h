#pragma once

// Plain geometry records shared by every layer. Kept free of heavy includes: this header is
// included almost everywhere.

namespace platform {

struct Point {
    float x = 0, y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point p, float s) { return {p.x * s, p.y * s}; }
};

struct Size {
    float width = 0, height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    static Rect make(float x, float y, float width, float height) { return {{x, y}, {width, height}}; }
    // A rectangle with a negative width or height counts from its far edge, so min/max swap.
    Rect standardized() const;

    float minX() const { return size.width >= 0 ? origin.x : origin.x + size.width; }
    float maxX() const { return size.width >= 0 ? origin.x + size.width : origin.x; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float minY() const { return size.height >= 0 ? origin.y : origin.y + size.height; }
    float maxY() const { return size.height >= 0 ? origin.y + size.height : origin.y; }
    float midY() const { return origin.y + size.height * 0.5f; }
    float width() const { return size.width >= 0 ? size.width : -size.width; }
    float height() const { return size.height >= 0 ? size.height : -size.height; }
    Point mid() const { return {midX(), midY()}; }

    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open: the minimum edges belong to the rectangle, the maximum edges do not.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool contains(const Rect& other) const;
    bool intersects(const Rect& other) const;
    // An empty rectangle at the origin when the two do not overlap.
    Rect intersection(const Rect& other) const;
    Rect unionWith(const Rect& other) const;
    // Positive insets shrink, negative ones grow; an inset past the middle gives an empty rectangle.
    Rect insetBy(float dx, float dy) const;
    Rect offsetBy(float dx, float dy) const { return {{origin.x + dx, origin.y + dy}, size}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeRotation(float radians);
    static AffineTransform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform makeTranslation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The new operation runs before this transform, as when a drawing is rotated in its own space.
    AffineTransform rotated(float radians) const { return makeRotation(radians).concat(*this); }
    AffineTransform scaled(float sx, float sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform translated(float x, float y) const { return makeTranslation(x, y).concat(*this); }
    // A transform that cannot be inverted (determinant 0) comes back unchanged.
    AffineTransform inverted() const;
    bool isInvertible() const { return a * d - b * c != 0; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The smallest upright rectangle holding the four corners of `r` once transformed.
    Rect applyToRect(const Rect& r) const;

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace platform
