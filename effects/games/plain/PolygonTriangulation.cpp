/*
 * Cuts an outline into triangles by clipping one convex corner at a time. triangulatePolygon first
 * drops the points that add nothing, then uses the sign of polygonArea to walk the rest
 * counter-clockwise, which the sign tests in isEar and isInsideTriangle rely on.
 */
#include "effects/games/plain/PolygonTriangulation.h"

#include <cmath>

using platform::Point;

namespace {

// The least cross product of a corner that counts as convex.
constexpr double convexEnough = 1e-10;
// Points this close count as one; corners whose turn is this small (the sine of its angle) as straight.
constexpr double samePoint = 1e-6;
constexpr double straightTurn = 1e-5;

double cross(Point o, Point a, Point b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

double distance(Point a, Point b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Weighs the turn against the lengths of both sides, so the straightness test does not depend on
// the polygon's size. A spike that folds straight back also has a sine of 0 and goes too.
bool isDegenerate(Point previous, Point p, Point next) {
    const double before = distance(previous, p), after = distance(p, next);
    if (before < samePoint || after < samePoint) return true;
    return std::fabs(cross(previous, p, next)) <= straightTurn * before * after;
}

} // namespace

// Takes half the sum of the cross products along the edges: the square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and gives 1. An empty outline gives 0, as the loop does not run.
float polygonArea(const std::vector<Point>& outline) {
    double area = 0;
    for (std::size_t i = 0, previous = outline.size() - 1; i < outline.size(); previous = i++)
        area += double(outline[previous].x) * outline[i].y - double(outline[i].x) * outline[previous].y;
    return float(area * 0.5);
}

bool isInsideTriangle(Point a, Point b, Point c, Point p) {
    return cross(b, c, p) >= 0 && cross(c, a, p) >= 0 && cross(a, b, p) >= 0;
}

bool isEar(const std::vector<Point>& outline, int u, int v, int w, const std::vector<int>& remaining) {
    const Point a = outline[std::size_t(remaining[std::size_t(u)])];
    const Point b = outline[std::size_t(remaining[std::size_t(v)])];
    const Point c = outline[std::size_t(remaining[std::size_t(w)])];
    if (cross(a, b, c) < convexEnough) return false;
    for (std::size_t p = 0; p < remaining.size(); ++p) {
        if (int(p) == u || int(p) == v || int(p) == w) continue;
        if (isInsideTriangle(a, b, c, outline[std::size_t(remaining[p])])) return false;
    }
    return true;
}

std::vector<Point> withoutDegeneratePoints(const std::vector<Point>& outline) {
    std::vector<Point> points = outline;
    bool removed = true;
    while (removed && points.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
            const Point previous = points[(i + points.size() - 1) % points.size()];
            const Point next = points[(i + 1) % points.size()];
            if (!isDegenerate(previous, points[i], next)) continue;
            points.erase(points.begin() + std::ptrdiff_t(i));
            removed = true;
            // A removal gives the neighbours new corners that may now be straight, so the scan
            // starts again. Points all on one line shrink to two, which triangulatePolygon
            // rejects.
            break;
        }
    }
    return points;
}

bool triangulatePolygon(const std::vector<Point>& outline, std::vector<Point>& triangles) {
    if (outline.size() < 3) return false;
    const std::vector<Point> points = withoutDegeneratePoints(outline);
    const int n = int(points.size());
    if (n < 3) return false;
    std::vector<int> remaining(std::size_t(n), 0);
    const bool counterClockwise = polygonArea(points) > 0;
    for (int i = 0; i < n; ++i) remaining[std::size_t(i)] = counterClockwise ? i : n - 1 - i;

    int m = n;
    int guard = 2 * m;
    for (int v = m - 1; m > 2;) {
        // Two rounds of the remaining corners without an ear end the search; each clipped ear
        // renews the allowance.
        if (guard-- <= 0) return false;
        // Each try moves one corner on. For a counter-clockwise square the first has u 3, v 0, w
        // 1; once corner 0 is clipped, the next takes points 1, 2 and 3.
        const int u = v < m ? v : 0;
        v = u + 1 < m ? u + 1 : 0;
        const int w = v + 1 < m ? v + 1 : 0;
        if (!isEar(points, u, v, w, remaining)) continue;
        for (int corner : {u, v, w}) triangles.push_back(points[std::size_t(remaining[std::size_t(corner)])]);
        remaining.erase(remaining.begin() + v);
        --m;
        guard = 2 * m;
    }
    return true;
}
