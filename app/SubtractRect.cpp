/*
 * Measures the four strips around an overlap and returns the one with the largest area.
 */
#include "app/SubtractRect.h"

namespace {

// Rounded to single precision before comparing, so equal strips tie exactly.
float area(const platform::Rect& r) { return static_cast<float>(r.width() * r.height()); }

} // namespace

platform::Rect subtractRect(const platform::Rect& rect, const platform::Rect& obstacle) {
    if (obstacle.isEmpty() || !rect.intersects(obstacle)) return rect;
    // Working from the overlap instead of the obstacle keeps sizes from going negative: where the
    // obstacle sticks out, the strip is empty.
    const platform::Rect overlap = rect.intersection(obstacle);

    const platform::Rect left = platform::Rect::make(rect.minX(), rect.minY(), overlap.minX() - rect.minX(), rect.height());
    const platform::Rect right = platform::Rect::make(overlap.maxX(), rect.minY(), rect.maxX() - overlap.maxX(), rect.height());
    const platform::Rect upper = platform::Rect::make(rect.minX(), rect.minY(), rect.width(), overlap.minY() - rect.minY());
    const platform::Rect lower = platform::Rect::make(rect.minX(), overlap.maxY(), rect.width(), rect.maxY() - overlap.maxY());

    // With a 100 by 200 rect and a 100 by 50 obstacle across its top, only lower has an area,
    // 15000, and wins. If all of rect is covered, the empty left strip is returned.
    const platform::Rect& horizontal = area(right) > area(left) ? right : left;
    const platform::Rect& vertical = area(lower) > area(upper) ? lower : upper;
    return area(vertical) > area(horizontal) ? vertical : horizontal;
}
